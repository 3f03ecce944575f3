// The worksheet run over 200 selected jobs of 10 tasks each: every cut sheet, summary and the
// master sheet written into report 200, the printer closed unprinted and the marking declined.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "core/run_state.h"
#include "main/worksheets/screens/WorkSheet.h"
#include "platform/table/table.h"
#include "platform/ui/dialogs.h"
#include "records/customer.h"
#include "records/genled.h"
#include "records/job.h"
#include "records/prodgrp.h"
#include "records/product.h"
#include "records/instruction_codes.h"
#include "records/task.h"

namespace {

using bench::Digits;

constexpr int kJobs = 200;
constexpr int kTasksPerJob = 10;

// Pads s on the left with spaces, so Right("3", 4) gives three spaces and a 3. s must not be
// longer than width: the subtraction is unsigned and would wrap to a huge count.
std::string Right(const std::string& s, size_t width) {
    return std::string(width - s.size(), ' ') + s;
}

// A data folder of kJobs customer jobs with their tasks and the products they use, removed at
// the end of the run.
class WorksheetFolder {
  public:
    WorksheetFolder() : folder_("worksheet_bench") {
        const std::string prefix = folder_.prefix();
        // The fixed seed makes each run build the same data. All draws come from this one
        // sequence, so adding, dropping or moving a draw changes the values of those after it.
        std::mt19937_64 rng(11);

        std::vector<std::string> products;
        auto product = [&](const std::string& code, const std::string& description) {
            std::string r = records::Product.blankRecord();
            records::Product.set(r, "CODE", code);
            records::Product.set(r, "DESCRIPTIN", description);
            products.push_back(r);
        };
        // These counts must match the draws below: rng() % 12 for mats and mouldings, rng() % 3
        // for glass and backing. A larger modulus there would give tasks codes with no product.
        for (int i = 1; i <= 12; ++i) {
            product("MLD-" + Digits(i, 3), "Moulding " + std::to_string(i));
            product("MAT-" + Digits(i, 3), "Mat board " + std::to_string(i));
        }
        for (int i = 1; i <= 3; ++i) {
            product("GLS-" + Digits(i, 3), "Glass " + std::to_string(i));
            product("BCK-" + Digits(i, 3), "Backing board " + std::to_string(i));
        }
        std::vector<std::string> customers, jobs, tasks, specials;
        for (int c = 1; c <= 50; ++c) {
            std::string r = records::Customer.blankRecord();
            records::Customer.set(r, "CODE", Digits(c, 6));
            records::Customer.set(r, "SEARCHKEY", "CUST" + std::to_string(c));
            records::Customer.set(r, "NAME", "Customer " + std::to_string(c));
            customers.push_back(r);
        }
        for (const char* code : {"G01", "M01", "B01", "S01"}) {
            std::string r = records::SpecInst.blankRecord();
            records::SpecInst.set(r, "CODE", code);
            records::SpecInst.set(r, "DESCRIPTN", std::string("Instruction ") + code);
            specials.push_back(r);
        }
        // Every entry is three characters, so put overwrites the same width whichever is drawn. Z
        // and the blank entry have no SpecInst record, so a task can carry a code without a record
        // or none at all.
        const char* instructionCodes[] = {"G01", "M01", "B01", "S01", "Z  ", "   "};
        for (int j = 1; j <= kJobs; ++j) {
            const std::string number = Digits(1000 + j, 8);
            std::string job = records::Job.blankRecord();
            records::Job.set(job, "JOBNUM", number);
            records::Job.set(job, "JOBTYPE", "0");
            records::Job.set(job, "DATE", "20261201");
            records::Job.set(job, "DUEDATE", "20261220");
            // The draw of 0 to 49 plus 1 gives 1 to 50, the customer numbers made above.
            records::Job.set(job, "CUSTCODE", Digits(1 + static_cast<long>(rng() % 50), 6));
            jobs.push_back(job);
            for (int t = 1; t <= kTasksPerJob; ++t) {
                std::string task = records::Task.blankRecord();
                records::Task.set(task, "JOBNUM", number);
                records::Task.set(task, "TASKNUM", Digits(t, 2));
                records::Task.set(task, "DESCRIPTN", "Framed item " + std::to_string(rng() % 40));
                records::Task.set(task, "QTY", Right(std::to_string(1 + rng() % 5), 4));
                // Sizes run from 200 to 650 in steps of 50; a draw of 7 gives 550, stored with one
                // leading space.
                records::Task.set(task, "IMGTOP", Right(std::to_string(200 + 50 * (rng() % 10)), 4));
                records::Task.set(task, "IMGSIDE", Right(std::to_string(200 + 50 * (rng() % 10)), 4));
                // Positions count from 1 and string offsets from 0, hence the minus 1: position 5
                // with three characters replaces offsets 4 to 6. Replacing as many characters as
                // are written keeps the later fields in place, as long as the text ends within the
                // record.
                auto put = [&](int position, const std::string& text) { task.replace(position - 1, text.size(), text); };
                // After the code come two spaces that fill it to nine characters, then N, then
                // three numbers each right-aligned in four.
                put(records::TaskMattPosition(1), "MAT-" + Digits(1 + static_cast<long>(rng() % 12), 3) + "  N  50  50  50");
                put(records::TaskMattPosition(2), "MAT-" + Digits(1 + static_cast<long>(rng() % 12), 3) + "  N   5   5   5");
                put(records::TaskMouldingPosition(1), "MLD-" + Digits(1 + static_cast<long>(rng() % 12), 3));
                put(records::TaskMouldingPosition(2), "MLD-" + Digits(1 + static_cast<long>(rng() % 12), 3));
                records::Task.set(task, "GLASSCODE", "GLS-" + Digits(1 + static_cast<long>(rng() % 3), 3));
                records::Task.set(task, "BACKCODE", "BCK-" + Digits(1 + static_cast<long>(rng() % 3), 3));
                put(records::TaskSpecialPosition(1), instructionCodes[rng() % 6]);
                put(records::TaskSpecialPosition(2), instructionCodes[rng() % 6]);
                records::Task.set(task, "FREETEXT", "Free text of the task");
                tasks.push_back(task);
            }
        }
        bench::MakeTable(prefix, records::Customer, customers);
        bench::MakeTable(prefix, records::Product, products);
        bench::MakeTable(prefix, records::Genled, {});
        bench::MakeTable(prefix, records::Job, jobs);
        bench::MakeTable(prefix, records::Task, tasks);
        bench::MakeTable(prefix, records::SpecInst, specials);
        bench::MakeTable(prefix, records::ProdGrp, {});

        core::DataFolder = prefix;
        core::UserId = "bn";
        core::Today = "20261214";
        core::CodeBaseHandle = table::code4initVB();
        // The printer is closed unprinted; the worksheet is not numbered.
        ui::SetDialogHooks({[](const ui::MsgBoxCall&) { return ui::vbNo; }, {}, [](ui::Form& form) { form.Unload(); }});
    }
    // This body runs before folder_ is destroyed, so the table handle is released while the folder
    // still exists.
    ~WorksheetFolder() {
        table::code4initUndo(core::CodeBaseHandle);
    }
    std::string Report() const { return folder_.prefix() + "bnreport200.fil"; }

  private:
    bench::TempFolder folder_;
};

// Built on the first call and kept until the program exits, so repeated calls of the benchmark
// share one data set and one table handle.
WorksheetFolder& Folder() {
    static WorksheetFolder folder;
    return folder;
}

void BM_WorksheetRun(benchmark::State& state) {
    // The first call creates the tables and sets the data folder, handle and dialog hooks, so they
    // are in place before the form loads.
    Folder();
    worksheets::WorkSheet form;
    form.Load();
    for (int i = 0; i < form.List1.ListCount(); ++i)
        form.List1.SetSelected(i, true);
    for (int box : {1, 2, 3}) // the three cut sheets besides the summaries and the master sheet
        form.Check1(box).SetValue(ui::vbChecked);
    // Each iteration presses the button once, for one run over the same selection.
    for (auto _ : state)
        form.Command2.SetValue(true);
    state.counters["tasks"] = kJobs * kTasksPerJob;
    // Read after the loop, so this is the size left by the last iteration. file_size throws if the
    // report doesn't exist.
    state.counters["report_bytes"] = static_cast<double>(std::filesystem::file_size(Folder().Report()));
    form.Unload();
}
BENCHMARK(BM_WorksheetRun)->Unit(benchmark::kMillisecond);

} // namespace
