#pragma once
// A data folder with every table the invoice editor opens (made from their records/ layouts with
// the catalogue's tags), gst.dat at 10 % from 1 July 2000, a few customers, products, a job with
// tasks and stored invoices; and the screens the editor opens by name answered by recording fakes.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/table_access.h"
#include "core/tests/catalogue_tables.h"
#include "core/update_lock.h"
#include "main/jobs/task_state.h"
#include "main/sales/invoice_save.h"
#include "platform/table/table.h"
#include "platform/ui/vb.h"
#include "records/custadd.h"
#include "records/customer.h"
#include "records/delivery_instructions.h"
#include "records/freight.h"
#include "records/genled.h"
#include "records/invdeliv.h"
#include "records/invoice.h"
#include "records/invprod.h"
#include "records/invserv.h"
#include "records/job.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/quote.h"
#include "records/reps.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/instruction_codes.h"
#include "records/standard_texts.h"
#include "records/task.h"
#include "sales_fixture.h"

namespace sales_tests {

// The invoice save's question and messages put through the message seam, as the invoice editor
// shows them, so that a test scripts them as it scripts any message box; the consignment action
// chosen by `consignmentAction`.
inline core::Answers AnswersThroughMessageBoxes(std::function<int()> consignmentAction = {}) {
    core::Answers answers = core::ScreenAnswers();
    if (consignmentAction)
        answers.choose = [consignmentAction](const std::string&) { return consignmentAction(); };
    return answers;
}

inline std::string Money8(double amount) {
    return core::FormatMoney(amount, 8);
}

inline std::string CustomerRecord(const std::string& code, const std::string& key, Fields more = {}) {
    more.insert(more.begin(), {{"CODE", code}, {"SEARCHKEY", key}, {"LAYOUT", "*"}});
    return Row(records::Customer, more);
}

inline std::string ProductRecord(const std::string& code, const std::string& description, double unitCost,
                                 double stock) {
    return Row(records::Product, {{"GROUP", "  10"},
                                  {"CODE", code},
                                  {"DESCRIPTIN", description},
                                  {"UNITCOST", core::FormatMoney(unitCost, 8)},
                                  {"CURSTOCK", core::FormatMoney(stock, 8)}});
}

inline std::string TaskRecord(const std::string& job, const std::string& taskNo, int quantity,
                              const std::string& description, double costEach, double priceEx, double gstEach,
                              Fields more = {}) {
    more.insert(more.begin(), {{"JOBNUM", job},
                               {"TASKNUM", taskNo},
                               {"DESCRIPTN", description},
                               {"QTY", core::RightAlignNum(std::to_string(quantity), 4)},
                               {"COSTEACH", core::FormatMoney(costEach, 8)},
                               {"PRICEEX", core::FormatMoney(priceEx, 8)},
                               {"GSTEACH", core::FormatMoney(gstEach, 8)}});
    return Row(records::Task, more);
}

// The tables of the editor's slots and those of the screens it opens with them.
class InvoiceFolderTest : public SalesTest {
  protected:
    void SetUp() override {
        SalesTest::SetUp();
        core::UserId = "ab";
        core::UserLevel = 1;
        core::Today = "20240615";
        core::SetClockForTesting("20240615");
        core::EarliestOpenDate = "20230701";
        core::TodayMonthIndex = 2024 * 12 + 6;
        core::FirstOpenMonth = 2023 * 12 + 7;
        for (const records::Layout* layout : Layouts())
            tables[layout->name()] = {};
        std::string config2(256, ' ');
        core::ConfigRecord2 = config2;
        core::ConfigRecord1 = std::string(256, ' ');
    }
    void TearDown() override {
        core::FinYearStart.clear();
        core::PrevFinYearStart.clear();
        core::CloseAllTables();
        core::CloseFile(core::kUpdateLockFile);
        core::SetClockForTesting("");
        for (auto* text : {&core::UserId, &core::Today, &core::EarliestOpenDate, &core::MasterRecord,
                           &core::WorkRecord, &core::NotesKey, &core::PickedText, &core::LastConvertedInvoice,
                           &jobs::FreeText})
            text->clear();
        core::UserLevel = 0;
        core::TodayMonthIndex = core::FirstOpenMonth = 0;
        core::InvoiceCheckState = core::DepositMode = 0;
        core::CustomerCaller = core::CustSrchCaller = core::ProdSrchCaller = 0;
        core::LineScratchB.clear();
        core::LineScratchC.clear();
        SalesTest::TearDown();
    }

    // The ledger's current year from 1 July 2023, and invoice numbers going on from 21.
    void StartInvoiceYear() {
        core::FinYearStart = "20230701";
        core::PrevFinYearStart = "20220701";
        std::string counters(80, '\0');
        counters[0] = 20;
        folder.writeFile("number.dat", counters);
    }

    // A finished consignment invoice 00000007 of customer 000001 (5 x P1 at 30, 2 x P2 at 10), its
    // amount on the customer's consignment balance.
    void AddStoredConsignmentInvoice() {
        tables["Invoice"] = {Row(records::Invoice, {{"INVNUM", "00000007"},
                                                    {"CUSTCODE", "000001"},
                                                    {"DATE", "20240601"},
                                                    {"UNFINISHED", "0"},
                                                    {"INVTYPE2", "1"},
                                                    {"TAXCODE", "0"},
                                                    {"PRODTOTAL", Money8(170)},
                                                    {"GST", Money8(17)},
                                                    {"COSTTOTAL", Money8(108)}})};
        tables["Invprod"] = {
            Row(records::Invprod, {{"INVNUM", "00000007"}, {"PRODCODE", "P1"}, {"QTY", "   5"}, {"PRICE", Money8(30)}}),
            Row(records::Invprod, {{"INVNUM", "00000007"}, {"PRODCODE", "P2"}, {"QTY", "   2"}, {"PRICE", Money8(10)}}),
        };
        tables["customer"][0].replace(484, 10, core::FormatMoney(187, 10));
    }

    // Writes every table with the rows given so far (call after filling `tables`).
    void MakeTables() {
        for (const auto& [name, rows] : tables)
            core_tests::MakeCatalogueTable(folder.prefix(), LayoutOf(name), rows);
    }

    static std::vector<const records::Layout*> Layouts() {
        return {&records::Customer, &records::Product, &records::ProdGrp, &records::Invoice, &records::ServDes,
                &records::Invprod, &records::Invserv, &records::Invdeliv, &records::DelivIns, &records::Quote,
                &records::Cdeliv, &records::Job, &records::Task, &records::SpecInst, &records::Genled,
                &records::Prodmore, &records::SordProd, &records::Sorder, &records::Freight, &records::Reps,
                &records::CustAdd};
    }

    static const records::Layout& LayoutOf(const std::string& name) {
        for (const records::Layout* layout : Layouts())
            if (layout->name() == name) return *layout;
        throw std::out_of_range(name);
    }

    // The record of a table as stored on disk, read through a handle of its own, by the first
    // `keyLength` characters from `position`; empty when none matches.
    std::string Stored(const records::Layout& layout, int position, const std::string& key) {
        table::Code4* cb = table::code4initVB();
        table::Data4* d = table::d4open(cb, folder.prefix() + layout.name());
        std::string found;
        for (long n = 1; d && n <= table::d4recCount(d); ++n) {
            table::d4go(d, n);
            const std::string& r = table::d4recordLow(d);
            if (r[0] != '*' && r.compare(static_cast<size_t>(position - 1), key.size(), key) == 0) {
                found = r;
                break;
            }
        }
        table::code4initUndo(cb);
        return found;
    }
    // The live records of a table.
    std::vector<std::string> LiveRecords(const records::Layout& layout) {
        return testing_support::LiveRecords(folder.prefix(), layout);
    }

    // The six ledger accounts an invoice posts to, and their June 2024 cells as stored.
    static constexpr const char* kLedgerCodes[] = {"4010", "2140", "6510", "3120", "2160", "4910"};
    std::vector<double> Ledger() {
        std::vector<double> cells;
        for (const char* code : kLedgerCodes)
            cells.push_back(core::NumericValue(
                Stored(records::Genled, 2, code).substr(records::GenledCellPosition(1, 6) - 1, 12)));
        return cells;
    }
    double StockOf(const std::string& code) {
        return core::FieldVal8(Stored(records::Product, records::Product.field("CODE").position, core::PadRight(code, 9)),
                               records::Product.field("CURSTOCK").position);
    }

    // Rows of each table by its layout's name.
    std::map<std::string, std::vector<std::string>> tables;
};

} // namespace sales_tests
