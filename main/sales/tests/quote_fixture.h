/*
 * Drives the quote form the way a user would, over tables written for one test. SetUp signs in,
 * sets the document counters and takes over the opening of nested screens; the test then fills
 * `rows` and `standIns`, calls MakeTables() and only after that Open(), since the editor works on
 * the tables in the folder. The row builders give records in their stored layout, some by field
 * name and some by joining pieces of fixed width. The Enter helpers fill a box and then move the
 * focus, because leaving the box is what makes the form act on it.
 */
#pragma once
// A data folder for the quote editor: every table it opens (with the catalogue's tags), gst.dat,
// number.dat, ctype.dat and user "ab"; rows are gathered by the test, then MakeTables() writes
// them. Nested screens are answered by the test's stand-ins; the run state the editor shares is
// put back after each test.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/document_counters.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/tests/catalogue_tables.h"
#include "core/tests/within_update.h"
#include "core/update_lock.h"
#include "main/jobs/task_state.h"
#include "main/jobs/temp_task_file.h"
#include "main/jobs/tests/jobs_fixture.h"
#include "main/sales/screens/QuoteF.h"
#include "platform/table/resolve_data_file.h"
#include "platform/ui/testing/ui_driver.h"
#include "records/custadd.h"
#include "records/customer.h"
#include "records/delivery_instructions.h"
#include "records/freight.h"
#include "records/genled.h"
#include "records/instruction_codes.h"
#include "records/job.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/quote.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/standard_texts.h"
#include "records/task.h"
#include "sales_fixture.h"

namespace quote_tests {

using Fields = std::vector<std::pair<std::string, std::string>>;
using testing_support::Record;

// `fields` is a copy, so the two keys can be put in front without touching the caller's list.
inline std::string CustomerRow(const std::string& code, const std::string& searchKey, Fields fields = {}) {
    fields.insert(fields.begin(), {{"CODE", code}, {"SEARCHKEY", searchKey}});
    return Record(records::Customer, fields);
}

inline std::string ProductRow(const std::string& code, const std::string& description,
                              const std::string& unitCost = "    0.00") {
    return Record(records::Product,
                  {{"GROUP", "   1"}, {"CODE", code}, {"DESCRIPTIN", description}, {"UNITCOST", unitCost}});
}

inline std::string QuoteRow(const std::string& number, const std::string& customer, Fields fields = {}) {
    // The defaults go in front so that the caller's pairs are applied after them and win:
    // {"INVTYPE2", "1"} replaces the "0" given here.
    fields.insert(fields.begin(), {{"INVNUM", number},
                                   {"CONVERTED", "0"},
                                   {"UNFINISHED", "0"},
                                   {"INVTYPE2", "0"},
                                   {"TAXCODE", "0"},
                                   {"DATE", "20261201"},
                                   {"CUSTCODE", customer}});
    return Record(records::Quote, fields);
}

// A Qprod record: number, code, quantity (4), mark, line flag, price (8).
inline std::string QprodRow(const std::string& number, const std::string& code, const std::string& quantity,
                            const std::string& flags, const std::string& price) {
    // Only the code is padded; the other pieces must arrive at full width, or everything behind
    // them shifts. After the leading blank the number starts at byte 1, the code at 9, the
    // quantity at 18, the two flags at 22 and the price at 24.
    return " " + number + core::PadRight(code, 9) + quantity + flags + price;
}

inline std::string QservRow(const std::string& number, const std::string& flag,
                            const std::string& description, const std::string& quantity,
                            const std::string& price) {
    // Joined by position like the product line: only the description is padded, so the quantity
    // needs its 3 characters and the price its 8.
    return " " + number + flag + core::PadRight(description, 55) + quantity + price;
}

inline std::string TaskRow(const std::string& job, const std::string& task, const std::string& description,
                           const std::string& quantity, const std::string& cost, const std::string& price,
                           const std::string& gst) {
    return Record(records::Task, {{"JOBNUM", job},
                                  {"TASKNUM", task},
                                  {"DESCRIPTN", description},
                                  {"QTY", quantity},
                                  {"COSTEACH", cost},
                                  {"PRICEEX", price},
                                  {"GSTEACH", gst}});
}

class QuoteTest : public sales_tests::SalesTest {
  protected:
    void SetUp() override {
        SalesTest::SetUp();
        core_tests::SignInOnTestDay();
        core::DocumentKind = 1;
        {
            // The lock lasts until the end of this block, so it is released before a test starts
            // its own save or conversion.
            core_tests::WithinUpdate lock; // number.dat written as the programs write it
            core::OpenDataFile("number.dat", 3, 4);
            // A counter holds the last number used: 42 for quotes, 10 for jobs and 500 for
            // invoices, so job 11 and invoice 501 come next.
            core::WriteFileLong(3, 8, 42);
            core::WriteFileLong(3, 2, 10);
            core::WriteFileLong(3, 1, 500);
            core::CloseFile(3);
        }
        folder.writeFile("ctype.dat", core::PadRight("Framer", 20) + core::PadRight("Gallery", 20));
        previousOpener = core::SetScreenOpener([this](std::string_view name) {
            opened.emplace_back(name);
            if (auto it = standIns.find(std::string(name)); it != standIns.end()) it->second();
        });
    }
    // The opener points into this fixture, so the earlier one is put back before the fixture goes
    // away. The rest is state shared by the whole process that would otherwise reach the next
    // test. The base class, which was set up first, is taken down last.
    void TearDown() override {
        core::SetScreenOpener(previousOpener);
        core::UserId.clear();
        core::UserLevel = 0;
        core::NotesKey.clear();
        core::PickedText.clear();
        core::MasterRecord.clear();
        core::CustSrchCaller = 0;
        core::ProdSrchCaller = 0;
        core::CustomerCaller = 0;
        core::DepositMode = 0;
        core::LastResult = 0;
        core::SetClockForTesting("");
        core::TodayMonthIndex = 0;
        core::FirstOpenMonth = 0;
        jobs::TaskFileName.clear();
        SalesTest::TearDown();
    }

    // Writes every table of the editor with the rows gathered in `rows`.
    void MakeTables() {
        // Rows are looked up by the layout's exact name, such as "customer" but "Product". A name
        // not found gives an empty table, so a misspelt key shows up only as missing rows.
        sales_tests::MakeQuoteEditorTables(
            folder.prefix(), [this](const records::Layout& layout) { return rows[layout.name()]; });
    }

    // Loads the editor and shows it.
    void Open(sales::QuoteF& form) { ui.Open(form); }

    // Types a quote number and leaves the box.
    void EnterNumber(sales::QuoteF& form, const std::string& number) {
        ui.Type(form.Text1(0), number);
        ui.Focus(form.Text1(5));
    }
    // Puts the key into the customer box as a paste would (no type-ahead list) and leaves it.
    void EnterCustomer(sales::QuoteF& form, const std::string& key) {
        ui.Focus(form.Text1(1));
        // Set after the box has the focus and before the text changes, so the change does not
        // bring up the type-ahead list.
        form.PickListState = 3;
        form.Text1(1).SetText(key);
        ui.Focus(form.Text1(5));
    }
    void EnterDate(sales::QuoteF& form, const std::string& date) {
        ui.Type(form.Text1(2), date);
        ui.Focus(form.Text1(5));
    }

    // Puts a number into the number box without leaving it (nothing is loaded).
    void SetNumberText(sales::QuoteF& form, const std::string& number) { form.Text1(0).SetText(number); }

    bool DataFileExists(const std::string& name) const {
        return std::filesystem::exists(table::ResolveDataFile(folder.prefix(), name));
    }
    // The names come in whatever order the directory gives them, so a test with several files
    // should not rely on it.
    std::vector<std::string> TaskFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.prefix()))
            if (entry.path().extension() == ".tsk") names.push_back(entry.path().filename().string());
        return names;
    }
    std::string TaskFileRecord(long k) {
        // The read goes through the shared task buffer and overwrites what was in it; the caller
        // gets a copy.
        jobs::ReadTask(k);
        return jobs::TaskBuffer;
    }

    // Read only when MakeTables() runs; later changes do not reach the tables.
    std::map<std::string, std::vector<std::string>> rows;
    std::map<std::string, std::function<void()>> standIns;
    std::vector<std::string> opened;
    core::ScreenOpener previousOpener;
    ui::testing::UiDriver ui;
};

} // namespace quote_tests
