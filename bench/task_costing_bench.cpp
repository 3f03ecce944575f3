// One costing pass of the task screen over a task whose 21 components all name a record: the
// product, special-instruction, moulding-depth and group look-ups and the sell-price computation.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "main/jobs/task_costing.h"
#include "main/jobs/task_state.h"
#include "platform/table/table.h"
#include "records/formula.h"
#include "records/instruction_codes.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"

namespace {

// Starts from the layout's blank record and writes the given fields in list order, so a field that
// isn't named keeps its blank value.
std::string Record(const records::Layout& layout,
                   const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string r = layout.blankRecord();
    for (const auto& [name, value] : fields)
        layout.set(r, name, value);
    return r;
}

// Puts every product in group 1, the one group that the ProdGrp table holds and that
// input.groupEntry names. The code doubles as the description, and width stays empty except for
// the mouldings.
std::string Product(const std::string& code, const std::string& cost, const std::string& width = "") {
    return Record(records::Product, {{"GROUP", "   1"},
                                     {"CODE", code},
                                     {"DESCRIPTIN", code},
                                     {"UNITCOST", cost},
                                     {"WASTEPCT", "10"},
                                     {"WIDTHMM", width}});
}

// Everything before the state loop is set-up and isn't timed. The library may call this function
// several times while it settles the iteration count, so each call builds its own folder and
// tables and takes them down again.
void BM_FrameTotOf21Components(benchmark::State& state) {
    const bench::TempFolder folder("task_costing_bench");
    const std::string prefix = folder.prefix();
    std::vector<std::string> products;
    // P10000 to P11999 are named by no component; they only give the look-ups a larger table to
    // search.
    for (int i = 0; i < 2000; ++i)
        products.push_back(Product("P" + std::to_string(10000 + i), "    1.00"));
    for (const char* code : {"ART", "MB1", "MB2", "MB3", "EXTRA", "OBJ", "FIL", "GLS", "BB3", "ITEM", "HOOK"})
        products.push_back(Product(code, "   20.00"));
    for (const char* code : {"MLD20", "MLD30", "MLD40", "MLD50"})
        products.push_back(Product(code, "    5.00", "20"));
    bench::MakeTable(prefix, records::Product, products);
    bench::MakeTable(prefix, records::SpecInst,
                     {Record(records::SpecInst, {{"CODE", "H04"}, {"PRICE", "    0.00"}}),
                      Record(records::SpecInst, {{"CODE", "M01"}, {"PRICE", "   12.00"}})});
    // Of the four mouldings only MLD20 has a record here, so MLD30, MLD40 and MLD50 have no depth
    // to find.
    bench::MakeTable(prefix, records::Prodmore,
                     {Record(records::Prodmore, {{"CODE", "MLD20"}, {"MOULDDEPTH", "   30"}})});
    bench::MakeTable(prefix, records::ProdGrp,
                     {Record(records::ProdGrp, {{"GROUPNUM", "   1"}, {"WSMARKUP", "100"}})});

    core::DataFolder = prefix;
    core::CodeBaseHandle = table::code4initVB();
    table::code4autoOpen(core::CodeBaseHandle, 0);
    core::OpenTable("Product", 2, "CODE", 2);
    core::OpenTable("ProdGrp", 3, "GROUPNUM", 3);
    core::OpenTable("SpecInst", 14, "CODE", 14);
    core::OpenTable("prodmore", 16, "CODE", 16);
    core::FormulaRecord = std::string(256, ' ');
    for (const char* field :
         {"MattLabourA", "MouldingLabourA", "FilletLabourA", "GlassLabourA", "BackboardLabourA",
          "ThickBackboardA", "MiscWsaleA", "FittingGlassA", "SingleVGrooveA"})
        records::Formula.set(core::FormulaRecord, field, "2");
    records::Formula.set(core::FormulaRecord, "LabourRate", "50");
    records::Formula.set(core::FormulaRecord, "MattMaterialA", "1.2");
    records::Formula.set(core::FormulaRecord, "MouldingWidthB", "2");
    records::Formula.set(core::FormulaRecord, "MinMouldingWidth", "25");

    // The index is the component number: the loop below starts at 1, so codes[0] is never read.
    // H04 and M01 at 15 and 16 are keys of SpecInst, while the other non-empty codes are keys of
    // Product.
    const char* codes[22] = {"",      "ART",   "MB1",  "MB2",  "MB3", "EXTRA", "MLD20", "MLD30",
                             "MLD40", "MLD50", "OBJ",  "FIL",  "FIL", "GLS",   "BB3",   "H04",
                             "M01",   "ITEM",  "ITEM", "HOOK", "",    ""};
    for (int k = 1; k <= 21; ++k) {
        auto& c = jobs::TaskElements[static_cast<size_t>(k)];
        c.CompCode = codes[k];
        // Pads the code with spaces to nine characters; all are shorter, so none is cut.
        c.CompCode.resize(9, ' ');
        c.CompTop = c.CompBottom = c.CompSide = 20;
        c.CompQty = 1;
        c.CompMattNo = 1;
        c.CompFlag = "N";
    }
    jobs::TaskElements[1].CompTop = 500;
    jobs::TaskElements[1].CompSide = 400;
    // The loop left nine spaces in these two slots; this makes them empty strings.
    jobs::TaskElements[20].CompCode = jobs::TaskElements[21].CompCode = "";
    jobs::CurrentTaskNo = 1;
    core::Today = "20261201";

    jobs::FrameTotInput input;
    input.groupEntry = "   1";
    for (auto _ : state) {
        auto result = jobs::FrameTot(input, 1);
        benchmark::DoNotOptimize(result);
    }

    // Tables are closed before the handle is released, and folder, declared first, is destroyed
    // last, when the function returns.
    core::CloseAllTables();
    table::code4initUndo(core::CodeBaseHandle);
    core::CodeBaseHandle = nullptr;
}
BENCHMARK(BM_FrameTotOf21Components)->Unit(benchmark::kMicrosecond);

} // namespace

