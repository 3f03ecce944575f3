/*
 * Builds rows of table records as text and fills the tables and list files that the deletion tests
 * run against. Free functions each make one row, and the two test classes hand such rows to Make,
 * one table at a time. Rows are tied only by matching text, so a group, code or document number
 * has to be spelled alike in each table. MakeProducts ends with a MakeDocuments call without rows,
 * so a test gives its own documents after it.
 */
#pragma once
// The deletions' tests: products, groups and the documents and tasks that name them, customers with
// and without transactions, and the products of group 6666.
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/formats.h"
#include "core/table_access.h"
#include "platform/table/file_io.h"
#include "records/customer.h"
#include "records/delivery_instructions.h"
#include "records/invoice.h"
#include "records/invprod.h"
#include "records/job.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/product3.h"
#include "records/quote.h"
#include "records/sinvprod.h"
#include "records/sordprod.h"
#include "records/task.h"
#include "supervisor/deletions.h"
#include "supervisor/tests/balance_fixture.h"
#include "supervisor/tests/run_fixture.h"

namespace supervisor_tests {

namespace bf = balance_fixture;
using testing_support::Record;
using V = std::vector<std::string>;

// The group is passed with its leading blanks, as in "  10", the same text that Group receives for
// GROUPNUM.
inline std::string Product(const std::string& group, const std::string& code, const std::string& stock) {
    return Record(records::Product, {{"GROUP", group},
                                     {"CODE", code},
                                     {"DESCRIPTIN", "Product " + code},
                                     {"CURSTOCK", bf::Money(stock, 8)}});
}

inline std::string Group(const std::string& number) {
    return Record(records::ProdGrp, {{"GROUPNUM", number}, {"DESCRIPTN", "Group " + number}});
}

// Gives the trimmed values of one field over the rows not marked as deleted. Being a set, it drops
// row order and shows a code held by two rows just once.
std::set<std::string> Codes(const V& rows, const records::Layout& layout, const char* field) {
    std::set<std::string> codes;
    // A row's first character is its deletion mark, so a row starting with '*' is passed over even
    // though its fields can still be read.
    for (const auto& r : rows)
        if (r[0] != '*') codes.insert(core::Trim(layout.get(r, field)));
    return codes;
}

class DeletionsTest : public supervisor_tests::SupervisorRunTest {
  protected:
    // Each product has one reason to stay or go. FR100 and FR200 stand on either side of the stock
    // limit: 0.20 still goes, 0.21 stays.
    void MakeProducts() {
        Make(records::Product, {
                                   Product("  10", "FR100", "0.20"), // unused: goes with its prodmore
                                   Product("  10", "FR200", "0.21"), // in stock
                                   Product("  10", "FR300", "-5"),   // negative stock, no lines: goes
                                   Product("  10", "FR400", "0"),    // on an invoice
                                   Product("  10", "FR500", "0"),    // on a supplier invoice
                                   Product("  10", "FR600", "0"),    // on a purchase order
                                   Product("  10", "FR700", "0"),    // listed in NewProd.txt
                                   Product("  10", "FR800", "0"),    // listed with a leading blank: goes
                                   Product("  50", "MT900", "0"),    // its group listed in Group.txt
                               });
        // One row belongs to a product that goes and one to a product that stays, so a run that
        // clears too much or too little shows up.
        Make(records::Prodmore, {Record(records::Prodmore, {{"CODE", "FR100"}}),
                                 Record(records::Prodmore, {{"CODE", "FR200"}})});
        // FR400, FR500 and FR600 have zero stock and are each named in just one of the next three
        // tables, so each table is tested by itself.
        Make(records::Invprod,
             {Record(records::Invprod, {{"INVNUM", "00000001"}, {"PRODCODE", "FR400"}, {"QTY", "   1"}})});
        Make(records::SinvProd, {Record(records::SinvProd, {{"INVNUM", "A1"}, {"PRODCODE", "FR500"}})});
        Make(records::SordProd, {Record(records::SordProd, {{"ORDNUM", "00000001"}, {"PRODCODE", "FR600"}})});
        // Groups 10 and 50 have products here; 5, 7, 20 and 60 have none.
        Make(records::ProdGrp,
             {Group("   5"), Group("   7"), Group("  10"), Group("  20"), Group("  50"), Group("  60")});
        // The list has a code in lower case, an empty line, a code after a blank and GL100, which
        // no product here has.
        folder.writeFile("NewProd.txt", "fr700\r\n\r\n FR800\r\nGL100\r\n");
        // The numbers are not padded like GROUPNUM: "50" stands for "  50", and 60 has blanks on
        // both sides.
        folder.writeFile("group.TXT", "50\r\n  60 \r\n");
        MakeDocuments();
    }
    // The quotes, jobs, invoices and tasks the runs look at, none unless given.
    void MakeDocuments(const V& quotes = {}, const V& quoteLines = {}, const V& jobs = {},
                       const V& invoices = {}, const V& tasks = {}) {
        // The arguments go by position, so a test with only tasks passes {} for the four before
        // them.
        Make(records::Quote, quotes);
        Make(records::Qprod, quoteLines);
        Make(records::Job, jobs);
        Make(records::Invoice, invoices);
        Make(records::Task, tasks);
    }
};

// CONVERTED and UNFINISHED both get `closed`, so this function can't make a quote where they
// differ.
inline std::string Quote(const std::string& number, char kind, const std::string& closed,
                         const std::string& deposit = "") {
    return Record(records::Quote, {{"INVNUM", number},
                                   {"CONVERTED", closed},
                                   {"INVTYPE2", std::string(1, kind)},
                                   {"UNFINISHED", closed},
                                   {"DATE", "20261201"},
                                   {"CUSTCODE", "000100"},
                                   {"DEPOSIT", bf::Money(deposit, 8)}});
}

// The number must equal that of the Quote it belongs to.
inline std::string QuoteLine(const std::string& number, const std::string& code,
                             const std::string& flag = "") {
    return Record(records::Qprod,
                  {{"INVNUM", number}, {"PRODCODE", code}, {"QTY", "   1"}, {"LINEFLAG", flag}});
}

// A job row names no product itself; tasks with the same JOBNUM do.
inline std::string Job(const std::string& number, char type, const std::string& customer,
                       const std::string& invoice) {
    return Record(records::Job, {{"JOBNUM", number},
                                 {"JOBTYPE", std::string(1, type)},
                                 {"DATE", "20261201"},
                                 {"CUSTCODE", customer},
                                 {"INVOICENUM", invoice}});
}

// A task of the job naming `code` at `position` (9 characters) and the product group `group`.
inline std::string TaskNaming(const std::string& job, const std::string& taskNo, int position,
                              const std::string& code, const std::string& group = "  10") {
    std::string task =
        Record(records::Task, {{"JOBNUM", job}, {"TASKNUM", taskNo}, {"PRODGRP", group}, {"QTY", "   1"}});
    // Written over the finished record, so it replaces whatever the fields put there. Padding
    // FR100 with four blanks fills all 9 characters and leaves nothing of the old text behind.
    records::Put(task, position, core::PadRight(code, 9));
    return task;
}

class Group6666Test : public supervisor_tests::SupervisorRunTest {
  protected:
    // Two products of 6666, one with stock and one without, stand between rows of groups 10 and
    // 6667, which shows whether a run touches its neighbours.
    void MakeGroup() {
        Make(records::Product, {Product("6666", "OLD1", "3"), Product("  10", "FR100", "1"),
                                Product("6666", "OLD2", "0"), Product("6667", "ZZ1", "0")});
        Make(records::Prodmore,
             {Record(records::Prodmore, {{"CODE", "OLD1"}}), Record(records::Prodmore, {{"CODE", "FR100"}})});
        // OLD2 has its extra row here and OLD1 has its own in Prodmore, so both tables hold a row
        // for a product of the group.
        Make(records::Product3, {Record(records::Product3, {{"CODE", "OLD2"}, {"STUDIODESC", "Studio"}})});
    }
};

} // namespace supervisor_tests
