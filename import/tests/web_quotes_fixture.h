/*
 * Sets up a small data folder before each test and runs web order files against it. The import
 * helper writes the bytes to a file, opens the tables, imports and closes them again, so one test
 * can import several times and read the stored records after each run.
 */
#pragma once
// A web-quote import test: the web customer, three products and an empty quote table in the data
// folder, the quote counter at 500.
#include <cstdint>
#include <cstring>
#include <string>

#include "core/table_access.h"
#include "import/tests/import_fixture.h"
#include "import/web_quotes.h"
#include "records/customer.h"
#include "records/layout.h"
#include "records/product.h"
#include "records/quote.h"

namespace import_tests {

class WebQuotesTest : public ImportTest {
  protected:
    void SetUp() override {
        ImportTest::SetUp();
        Make(records::Customer,
             {testing_support::Record(records::Customer, {{"CODE", "000004"}, {"SEARCHKEY", "PENCIL"}}),
              testing_support::Record(records::Customer, {{"CODE", "000009"}, {"SEARCHKEY", "PENCUSINP1"}})});
        Make(records::Product,
             {Product("P1", "5.00", "12.00", "10.00"), Product("P2", "2.00", "4.00", "3.00"),
              Product("P3", "6.00", "10.00", "8.50")});
        Make(records::Quote);
        Make(records::Qprod);
        // The tests expect a quote's tax at a tenth of its total, 2.50 on 25.00, in line with the
        // 10 here.
        folder.writeFile("gst.dat", std::string("10  20000101        "));
        SetQuoteCounter(500);
    }
    void TearDown() override {
        // Some tests open the tables themselves and leave them open, so they are closed before the
        // base class cleans up.
        core::CloseAllTables();
        ImportTest::TearDown();
    }

    static std::string Product(const std::string& code, const std::string& cost, const std::string& wholesale,
                               const std::string& trade) {
        // Right-aligns a price in 8 characters: "5.00" gets four spaces in front. The text must
        // not be longer than 8.
        auto money = [](const std::string& s) { return std::string(8 - s.size(), ' ') + s; };
        return testing_support::Record(records::Product, {{"CODE", code},
                                                          {"UNITCOST", money(cost)},
                                                          {"WSPRICE", money(wholesale)},
                                                          {"TRPRICE", money(trade)}});
    }
    void SetQuoteCounter(std::int32_t value) {
        std::string bytes(80, '\0');
        // Offset 28 is the eighth 4-byte slot, the counter the tests read with NextNumber(8, ...).
        std::memcpy(&bytes[28], &value, 4);
        folder.writeFile("number.dat", bytes);
    }
    data_import::WebImportOutcome Import(const std::string& bytes, const std::string& name = "orders.csv") {
        const std::string path = folder.writeFile(name, bytes);
        EXPECT_TRUE(data_import::OpenWebQuoteTables());
        const data_import::WebImportOutcome outcome = data_import::ImportWebQuotes(path);
        core::CloseAllTables();
        return outcome;
    }
};

} // namespace import_tests
