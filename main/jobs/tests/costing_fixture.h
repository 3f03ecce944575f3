/*
 * Builds the data folder and global state that tests of frame costing run on. SetUp writes indexed
 * tables and gst.dat to the test's folder, opens them in numbered slots, fills core::FormulaRecord
 * from kFormulas and resets the task globals. A test then places components with Set, changes
 * single formulas with SetFormula, and reads elements back through E. Expected labour comes from
 * Labour, which repeats the formula independently of the code under test. The state is global, so
 * what a test changes lasts until TearDown or the next SetUp.
 */
#pragma once
// The tables and frame formulas of the costing and task screen tests: a few products of every
// kind a task uses, special instructions, a moulding depth, product groups and formula.cfg
// record 1, opened in the slots the task screen's caller opens.
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "jobs_fixture.h"
#include "main/jobs/task_state.h"
#include "records/formula.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/instruction_codes.h"
#include "records/task.h"

namespace jobs_tests {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Each product goes into group "   1", so the markups of that group row apply to them all. Cost,
// waste and width are the stored text, and an empty one leaves the field blank. Without a
// description the row gets one from its code, such as "MB1 product".
inline std::string Product(const std::string& code, const std::string& cost, const std::string& waste = "",
                           const std::string& width = "", const std::string& description = "") {
    return testing_support::Record(records::Product,
                                   {{"GROUP", "   1"},
                                    {"CODE", code},
                                    {"DESCRIPTIN", description.empty() ? code + " product" : description},
                                    {"UNITCOST", cost},
                                    {"WASTEPCT", waste},
                                    {"WIDTHMM", width}});
}

// The frame formulas the tests cost by: every pair has A = 2, so e = 1 at 914 mm.
inline const Fields kFormulas = {
    {"LabourRate", "50"},     {"MattSalvage", "Y"},      {"MinMouldingWidth", "25"}, {"MattLabourA", "2"},
    {"MattLabourB", "10"},    {"MattMaterialA", "1.2"},  {"MouldingLabourA", "2"},   {"MouldingLabourB", "8"},
    {"MouldingWidthB", "2"},  {"FilletLabourA", "2"},    {"FilletLabourB", "5"},     {"GlassLabourA", "2"},
    {"GlassLabourB", "4"},    {"BackboardLabourA", "2"}, {"BackboardLabourB", "3"},  {"ThickBackboardA", "2"},
    {"ThickBackboardB", "6"}, {"WetMountA", "2"},        {"WetMountB", "12"},        {"BrushStrokeA", "2"},
    {"BrushStrokeB", "20"},   {"BrushMaterialA", "15"},  {"SingleVGrooveA", "2"},    {"SingleVGrooveB", "9"},
    {"SpacerA", "2"},         {"SpacerB", "7"},          {"SpacerBasic", "10"},      {"SpacerPremium", "20"},
    {"SpacerDeluxe", "30"},   {"MiscTradeA", "2"},       {"MiscTradeB", "3"},        {"MiscWsaleA", "2"},
    {"MiscWsaleB", "2"},      {"FittingNoGlassA", "2"},  {"FittingNoGlassB", "6"},   {"FittingGlassA", "2"},
    {"FittingGlassB", "8"},
};

// Writes into the shared formula record, so a test that wants another value calls this after
// SetUp, which starts again from a blank record.
inline void SetFormula(const std::string& field, const std::string& value) {
    records::Formula.set(core::FormulaRecord, field, value);
}

// The labour of a formula with A = 2 at perimeter P: e x B x 50 cents / 100.
inline double Labour(int P, double B) {
    // At P = 1828 and B = 10 the divisor is 914 / 2 + 914 = 1371, e is 1.333 and the labour 6.67.
    // The 2.0 keeps both divisions in floating point; with a whole 2 they would truncate and e
    // would come out as 1.
    return P / ((P - 914) / 2.0 + 914) * B * 50 / 100;
}

// Fixture for tests that cost a task: it adds the tables, formulas and task globals to the data
// folder of its base class.
class CostingTest : public core_tests::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // The moulding widths lie on both sides of the MinMouldingWidth of 25 in kFormulas: 15 and
        // 20 below it, 30, 30.5 and 40 above. Some rows have a waste percentage and others leave
        // it blank, so both cases can be costed.
        MakeIndexedTable(folder.prefix(), records::Product,
                         {Product("ART", "    0.00", "", "", "Sunset print"), Product("MB1", "   20.00"),
                          Product("MB2", "   10.00"), Product("MLD20", "    5.00", "10", "20"),
                          Product("MLD30", "    6.00", "10", "30"), Product("MLD40", "    7.00", "", "40"),
                          Product("MLD15", "    4.00", "", "15"), Product("MLDW", "    5.00", "", "30.5"),
                          Product("FIL", "    4.00", "5"), Product("GLS", "   30.00", "10"),
                          Product("BB3", "   12.00", "", "3"), Product("BB5", "   12.00", "", "4.5"),
                          Product("OBJ", "    7.50"), Product("ITEM", "    2.25"),
                          Product("HOOK", "    0.50")});
        MakeIndexedTable(
            folder.prefix(), records::SpecInst,
            {Special("M01", "Stain moulding", "   12.00"), Special("H02", "Brush stroke", "    0.00"),
             Special("H04", "Single V groove", "    0.00"), Special("H12", "Spacer", "    0.00"),
             Special("H15", "Brush stroke x1.5", "    0.00"), Special("H20", "Stored badly", "    0.00")});
        // Only MLD20 has a row here, so looking up the depth of another moulding finds no record.
        MakeIndexedTable(
            folder.prefix(), records::Prodmore,
            {testing_support::Record(records::Prodmore, {{"CODE", "MLD20"}, {"MOULDDEPTH", "   30"}})});
        // Group 1 has both markups, 25 and 100. Group 2 leaves WSMARKUP blank, and no product
        // above belongs to it until a test puts one there.
        MakeIndexedTable(
            folder.prefix(), records::ProdGrp,
            {testing_support::Record(records::ProdGrp, {{"GROUPNUM", "   1"},
                                                        {"DESCRIPTN", "Framed prints"},
                                                        {"TRMARKUP", "25"},
                                                        {"WSMARKUP", "100"}}),
             testing_support::Record(records::ProdGrp,
                                     {{"GROUPNUM", "   2"}, {"DESCRIPTN", "Mirrors"}, {"TRMARKUP", "10"}})});
        core::OpenTable("Product", 2, "CODE", 2);
        // A second tag on the product table, kept in its own tag slot. It is looked up through the
        // handle in slot 2, so the table must be open first.
        core::TagHandles[32] = table::d4tag(core::DataHandles[2], "GROUP");
        core::OpenTable("ProdGrp", 3, "GROUPNUM", 3);
        core::OpenTable("SpecInst", 14, "CODE", 14);
        core::OpenTable("prodmore", 16, "CODE", 16);
        // The record must have its full length before the loop, because SetFormula sets fields
        // within it.
        core::FormulaRecord = std::string(256, ' ');
        for (const auto& [field, value] : kFormulas)
            SetFormula(field, value);
        // One record of 4 + 8 + 8 = 20 characters, matching the length passed when the file is
        // opened.
        folder.writeFile("gst.dat", std::string("10  ") + "20000701" + std::string(8, ' '));
        core::OpenDataFile("gst.dat", core::kGstRateFile, 20);
        core::Today = "20260301";
        jobs::JobDate = "20260301";
        core::PriceLevel = 0;
        jobs::TaskElements = {};
        jobs::JobTaskList = {};
        jobs::TaskQuantities = {};
        jobs::JobTaskTotals = {};
        jobs::CurrentTaskNo = 1;
    }
    void TearDown() override {
        // Clears the shared values that SetUp gave, so that later tests in the same program don't
        // inherit them. The task arrays are left as they are, since SetUp empties them before the
        // next costing test. The base class comes last, undoing the steps in reverse order.
        core::FormulaRecord.clear();
        core::PriceLevel = 0;
        core::Today.clear();
        jobs::JobDate.clear();
        jobs::CurrentTaskNo = 0;
        DataFolderTest::TearDown();
    }

    static std::string Special(const std::string& code, const std::string& text, const std::string& price) {
        return testing_support::Record(records::SpecInst,
                                       {{"CODE", code}, {"DESCRIPTN", text}, {"PRICE", price}});
    }

    // Element k of the task: its code (padded to 9) and the numbers given.
    static jobs::TaskComponent& Set(int k, const std::string& code, int qty = 0,
                                    const std::string& flag = " ", int top = 0, int bottom = 0, int side = 0,
                                    int mattNo = 0, double cost = 0) {
        jobs::TaskComponent& c = jobs::TaskElements[static_cast<size_t>(k)];
        // Elements 20 and 21 keep their text exactly as given; the others get the padded code.
        c.CompCode = k == 20 || k == 21 ? code : core::PadRight(code, 9);
        // Quantities and sizes are held in 16 bits, so a test value must stay within 32767 to
        // arrive unchanged.
        c.CompQty = static_cast<std::int16_t>(qty);
        c.CompFlag = flag;
        c.CompTop = static_cast<std::int16_t>(top);
        c.CompBottom = static_cast<std::int16_t>(bottom);
        c.CompSide = static_cast<std::int16_t>(side);
        c.CompMattNo = static_cast<std::int16_t>(mattNo);
        c.CompCost = cost;
        return c;
    }
    static const jobs::TaskComponent& E(int k) { return jobs::TaskElements[static_cast<size_t>(k)]; }
};

} // namespace jobs_tests
