// A made folder agrees with itself: the supervisor's customer and supplier balance recompute, the
// ledger rebuild and the product status rebuild, run over a fresh demo folder and a small scale
// folder on the folder's last day, leave every table as the programs' saves left it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/program_end.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "platform/table/table.h"
#include "records/catalogue.h"
#include "records/genled.h"
#include "supervisor/balance_runs.h"
#include "supervisor/ledger_rebuild.h"
#include "supervisor/product_status.h"
#include "testing/stored_records.h"
#include "testing/temp_data_folder.h"
#include "tools/mkdata/data_folder.h"
#include "tools/mkdata/scale_folder.h"

namespace {

// The day both folders end on: the demo's last document and the scale folder's last day.
constexpr const char* kLastDay = "20261215";

using Tables = std::map<std::string, std::vector<std::string>>;

Tables StoredTables(const std::string& prefix) {
    Tables tables;
    for (const records::Layout* layout : records::AllTables())
        tables[layout->name()] = testing_support::StoredRecords(prefix, layout->name());
    return tables;
}

// The fields of a record by name; a ledger year block by its twelve month cells.
std::vector<std::pair<std::string, std::string>> Fields(const records::Layout& layout, const std::string& record) {
    std::vector<std::pair<std::string, std::string>> fields{{"deletion flag", record.substr(0, 1)}};
    for (const records::Field& f : layout.fields()) {
        const std::string text = layout.get(record, f.name);
        if (&layout == &records::Genled && text.size() == 12 * records::kGenledCellWidth) {
            for (int m = 0; m < 12; ++m)
                fields.emplace_back(f.name + "[" + std::to_string(m + 1) + "]",
                                    text.substr(static_cast<size_t>(m * records::kGenledCellWidth),
                                                static_cast<size_t>(records::kGenledCellWidth)));
            continue;
        }
        fields.emplace_back(f.name, text);
    }
    return fields;
}

bool Blank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

bool WrittenZero(const std::string& text) {
    const std::string t = core::Trim(text);
    return !t.empty() && t.find_first_not_of("0.") == std::string::npos;
}

struct Differences {
    std::vector<std::string> changed;   // table, record number, field: before -> after
    std::set<std::string> blankToZero; // table.field where a blank cell came back as a written 0
};

Differences Compare(const Tables& before, const Tables& after) {
    Differences d;
    for (const records::Layout* layout : records::AllTables()) {
        const auto& b = before.at(layout->name());
        const auto& a = after.at(layout->name());
        if (a.size() != b.size()) {
            d.changed.push_back(layout->name() + ": " + std::to_string(b.size()) + " records -> " +
                                std::to_string(a.size()));
            continue;
        }
        for (size_t r = 0; r < b.size(); ++r) {
            if (a[r] == b[r]) continue;
            const auto fb = Fields(*layout, b[r]);
            const auto fa = Fields(*layout, a[r]);
            for (size_t f = 0; f < fb.size(); ++f) {
                if (fa[f].second == fb[f].second) continue;
                if (Blank(fb[f].second) && WrittenZero(fa[f].second)) {
                    d.blankToZero.insert(layout->name() + "." + fb[f].first);
                    continue;
                }
                d.changed.push_back(layout->name() + " record " + std::to_string(r + 1) + " " + fb[f].first + ": '" +
                                    fb[f].second + "' -> '" + fa[f].second + "'");
            }
        }
    }
    return d;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size() && i < 40; ++i) text += "\n  " + lines[i];
    if (lines.size() > 40) text += "\n  ... " + std::to_string(lines.size() - 40) + " more";
    return text;
}

// The supervisor program signed in on the folder, its clock on the last day.
class FolderRebuilds : public ::testing::Test {
  protected:
    void TearDown() override {
        core::CloseAllTables();
        core::CloseAllFiles();
        core::InterceptProgramEnd({});
        if (core::CodeBaseHandle) table::code4initUndo(core::CodeBaseHandle);
        core::CodeBaseHandle = nullptr;
        core::SetClockForTesting("");
        core::RunningProgram = core::ProgramKind::Main;
    }

    // The four runs of the Readjust screen with the choices it opens with ("Adjust Last Month
    // balances" ticked, 365 days back), the product status run with "Adjust Stock on Order"
    // ticked besides, so that the stock on order is counted again too.
    void RunRebuilds(const std::string& prefix) {
        core::RunningProgram = core::ProgramKind::Supervisor;
        core::DataFolder = prefix;
        core::CodeBaseHandle = table::code4initVB();
        table::code4autoOpen(core::CodeBaseHandle, 0);
        core::InterceptProgramEnd([this](int) { ended = true; });
        core::UserId = "AD";
        core::UserLevel = 1;
        core::SetClockForTesting(kLastDay);
        core::Today = kLastDay;

        core::OpenTable("customer", 1, "CODE", 1);
        ASSERT_TRUE(core::TakeTag(1, "SEARCHKEY", 21));
        core::OpenTable("Supplier", 2, "CODE", 2);
        std::vector<std::string> listed;
        supervisor::BalanceRunHooks hooks;
        hooks.checkLine = [&listed](const std::string& line) { listed.push_back(line); };
        EXPECT_EQ(supervisor::RecomputeCustomerBalances("", true, hooks), "");
        EXPECT_EQ(supervisor::RecomputeSupplierBalances(hooks), "");
        EXPECT_TRUE(listed.empty()) << "accounts whose total was off their documents:" << Joined(listed);

        supervisor::RebuildLedger(core::SystemDate(), [](const std::string&) {});
        supervisor::RebuildProductStatus("", 365, supervisor::ProductStatusPartsOf(true, false),
                                         [](const std::string&) {});
        core::CloseAllTables();
        EXPECT_FALSE(ended);
    }

    // Every table after the runs against before them.
    void ExpectUnchanged(const std::string& prefix, const std::set<std::string>& zeroedFields) {
        const Tables before = StoredTables(prefix);
        RunRebuilds(prefix);
        const Differences d = Compare(before, StoredTables(prefix));
        EXPECT_TRUE(d.changed.empty()) << d.changed.size() << " fields changed:" << Joined(d.changed);
        for (const std::string& field : d.blankToZero) {
            const std::string table = field.substr(0, field.find('.'));
            EXPECT_TRUE(zeroedFields.count(field) || zeroedFields.count(table)) << field << " written as 0 where blank";
        }
    }

    testing_support::TempDataFolder dir;
    bool ended = false;
};

// Where a run writes a cell the saves left blank as 0: the ledger rebuild every month cell (a
// save posts only the months it touches), the customer run the last-month buckets (the saves keep
// them only at a month end), the product status run the commitment counters and the stock on order
// of a product no document has named (the product and job saves leave them blank).
const std::set<std::string> kZeroedByTheRuns = {
    "genled",           "customer.LMCURRENT", "customer.LMDAYS30",  "customer.LMDAYS60",
    "customer.LMDAYS90", "prodmore.QBACKORD",  "prodmore.QUNPAIDPRO", "prodmore.QAWAITORD",
    "prodmore.ONUNFIN",  "prodmore.ONPROFORMA", "Product.ONORDER"};

TEST_F(FolderRebuilds, TheDemoFolderStaysAsItsSavesLeftIt) {
    tools::DataFolderOptions options;
    options.folder = (dir.path() / "demo").string();
    options.demo = true;
    const tools::DataFolderResult made = tools::CreateDataFolder(options);
    ASSERT_TRUE(made.ok) << made.error;
    ExpectUnchanged(options.folder + "/", kZeroedByTheRuns);
}

TEST_F(FolderRebuilds, TheScaleFolderStaysAsItsSavesLeftIt) {
    tools::ScaleOptions options;
    options.folder = (dir.path() / "scale").string();
    options.fraction = 0.001;
    const tools::ScaleResult made = tools::MakeScaleFolder(options);
    ASSERT_TRUE(made.ok) << made.error;
    ExpectUnchanged(options.folder + "/", kZeroedByTheRuns);
}

} // namespace
