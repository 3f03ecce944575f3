/*
 * Builds the records and tables that the report screen tests run on. Each builder turns plain
 * values into one record string through a layout, and the strings go to Make or MakeTables, which
 * write the tables a screen then opens. Links between records are plain key values, such as a
 * line's INVNUM or a task's JOBNUM, so the caller must keep them equal. The fixture class also
 * resets the global run state around each test, but it makes no tables until MakeTables is called.
 */
#pragma once
// A data folder for the invoice and quote report screens: their tables made from the records/
// layouts with the catalogue's tags, and record builders for the fixtures.
#include <string>
#include <vector>

#include "main/worksheets/tests/report_fixture.h"
#include "records/customer.h"
#include "records/invdeliv.h"
#include "records/invoice.h"
#include "records/invprod.h"
#include "records/invserv.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/quote.h"
#include "records/reps.h"
#include "records/task.h"
#include "testing/fixture_tables.h"

namespace salesreports_tests {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Extra fields may add to the basic three, for example ADDR4 or REPCOMM.
inline std::string Customer(const std::string& code, const std::string& key, const std::string& name,
                            Fields more = {}) {
    // The basic fields go in front, so that a value of the same name given by the caller comes
    // later.
    more.insert(more.begin(), {{"CODE", code}, {"SEARCHKEY", key}, {"NAME", name}});
    return testing_support::Record(records::Customer, more);
}

// The code is passed as the table holds it, three characters aligned right, such as "  1".
inline std::string Rep(const std::string& code, const std::string& name) {
    return testing_support::Record(records::Reps, {{"CODE", code}, {"NAME", name}});
}

// Group numbers are four characters aligned right. A product belongs to a group when its GROUP has
// the same text, as "  12" does for glass.
inline std::string Group(const std::string& number, const std::string& description) {
    return testing_support::Record(records::ProdGrp, {{"GROUPNUM", number}, {"DESCRIPTN", description}});
}

// The description field is DESCRIPTIN here, but DESCRIPTN in the group, service and task records.
inline std::string Product(const std::string& code, const std::string& description,
                           const std::string& group) {
    return testing_support::Record(records::Product,
                                   {{"CODE", code}, {"DESCRIPTIN", description}, {"GROUP", group}});
}

// An unadorned invoice: each of the flags and codes set here is "0" unless the caller gives
// another value.
inline std::string Invoice(const std::string& number, const std::string& date, const std::string& customer,
                           Fields more = {}) {
    Fields fields = {{"INVNUM", number}, {"DATE", date},      {"CUSTCODE", customer}, {"TRADE", "0"},
                     {"INVTYPE2", "0"},  {"UNFINISHED", "0"}, {"TAXCODE", "0"}};
    // The caller's fields are added last so that they win over the defaults: TRADE "1" after "0"
    // leaves "1".
    fields.insert(fields.end(), more.begin(), more.end());
    std::string record = testing_support::Record(records::Invoice, fields);
    return record;
}

// FILL2: user, entry date, urgent, ID order, order number characters 11-13.
inline std::string Fill2(const std::string& user, const std::string& entered, const std::string& urgent = "0",
                         const std::string& idOrder = "0") {
    // Nothing is padded, so user must have two characters and entered eight, or the later parts
    // shift. "RT", "20250301", "1", "0" and three blanks make 15 characters, with the urgent mark
    // at the 11th.
    return user + entered + urgent + idOrder + "   ";
}

// The number must match the invoice's eight digits for the line to belong to it.
inline std::string ProductLine(const std::string& number, const std::string& code, const std::string& qty,
                               const std::string& price) {
    return testing_support::Record(records::Invprod,
                                   {{"INVNUM", number}, {"PRODCODE", code}, {"QTY", qty}, {"PRICE", price}});
}

inline std::string ServiceLine(const std::string& number, const std::string& text, const std::string& qty,
                               const std::string& price) {
    return testing_support::Record(records::Invserv,
                                   {{"INVNUM", number}, {"DESCRIPTN", text}, {"QTY", qty}, {"PRICE", price}});
}

// A task is tied to a job, and through the job number to a document. Its price field is PRICEEX,
// not PRICE.
inline std::string TaskLine(const std::string& job, const std::string& number, const std::string& code,
                            const std::string& text, const std::string& qty, const std::string& price) {
    return testing_support::Record(records::Task, {{"JOBNUM", job},
                                                   {"TASKNUM", number},
                                                   {"PRODCODE", code},
                                                   {"DESCRIPTN", text},
                                                   {"QTY", qty},
                                                   {"PRICEEX", price}});
}

// Like Invoice, with INVTYPE2 "4" as the default. The quote's number also goes into a field called
// INVNUM.
inline std::string Quote(const std::string& number, const std::string& date, const std::string& customer,
                         Fields more = {}) {
    Fields fields = {{"INVNUM", number}, {"DATE", date},      {"CUSTCODE", customer}, {"TRADE", "0"},
                     {"INVTYPE2", "4"},  {"UNFINISHED", "0"}, {"TAXCODE", "0"}};
    fields.insert(fields.end(), more.begin(), more.end());
    return testing_support::Record(records::Quote, fields);
}

// Derived fixtures call SetUp first and then MakeTables with their own customers and products.
class SalesReportTest : public worksheets_tests::ReportScreenTest {
  protected:
    // Every table both screens open, with the customers, reps, groups and products given.
    void MakeTables(const std::vector<std::string>& customers = {}, const std::vector<std::string>& reps = {},
                    const std::vector<std::string>& groups = {},
                    const std::vector<std::string>& products = {}) {
        Make(records::Customer, customers);
        Make(records::Reps, reps);
        Make(records::ProdGrp, groups);
        Make(records::Product, products);
        Make(records::Prodmore);
        Make(records::Task);
        // The document tables start empty; a test fills one by calling Make again for the same
        // layout. The list holds pointers, so the layouts themselves are not copied.
        for (const records::Layout* layout :
             {&records::Invoice, &records::Invprod, &records::Invserv, &records::Invdeliv, &records::Quote,
              &records::Qprod, &records::Qserv, &records::Qdeliv})
            Make(*layout);
    }
    void SetUp() override {
        ReportScreenTest::SetUp();
        core::ReportNumber = 1; // as the reports menu leaves it: no date is refused as future
        core::DocumentKind = 0;
        core::AutoReportName.clear();
        core::ShowConvertedLines = 0;
    }
    // These are globals that would carry over into the next test in the same process, so they are
    // cleared even if a test stopped halfway.
    void TearDown() override {
        core::DocumentKind = 0;
        core::AutoReportName.clear();
        core::ShowConvertedLines = 0;
        ReportScreenTest::TearDown();
    }
};

} // namespace salesreports_tests
