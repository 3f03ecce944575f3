#pragma once
// The invoice save's tests over the invoice editor's tables in a temporary data folder: customers
// with and without an address, a branch and its head office, two products, the ledger and two jobs.
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/run_state.h"
#include "core/tests/genled_fixture.h"
#include "invoice_fixture.h"
#include "main/sales/invoice_save.h"
#include "main/sales/invoice_slots.h"

namespace sales_tests {

class InvoiceSaveFolderTest : public InvoiceFolderTest {
  protected:
    void SetUp() override {
        InvoiceFolderTest::SetUp();
        StartInvoiceYear();
        tables["customer"] = {
            CustomerRecord("000001", "SMITHART",
                           {{"NAME", "Smith Art"}, {"REPCODE", " 12"}, {"EMAIL", "accounts@smithart.example"}}),
            CustomerRecord("000002", "NOMAIL", {{"NAME", "No Mail Framing"}}),
            CustomerRecord("000010", "HEADOFF", {{"NAME", "Head Office Pty"}, {"EMAIL", "ho@example.com"}}),
            CustomerRecord("000011", "BRANCHN", {{"NAME", "Branch North"}, {"HEADOFFICE", "000010"}}),
        };
        tables["Product"] = {ProductRecord("P1", "Gold moulding", 20, 50), ProductRecord("P2", "Mat board", 4, 10)};
        for (const char* code : kLedgerCodes)
            tables["genled"].push_back(core_tests::Account(code));
        tables["Job"] = {Row(records::Job, {{"JOBNUM", "00000501"}, {"CUSTCODE", "000001"}, {"WKSHTNUM", "00000009"}}),
                         Row(records::Job, {{"JOBNUM", "00000502"}, {"CUSTCODE", "000001"}, {"WKSHTNUM", "        "}})};
        // Tasks without consumables and fitting: nothing for the frame formulas to price.
        tables["Task"] = {TaskRecord("00000501", "01", 1, "Framed print", 20, 50, 5, {{"C20FLAG", "-"}, {"C21FLAG", "-"}}),
                          TaskRecord("00000502", "01", 1, "Stretched canvas", 10, 30, 3)};
        core::DocumentDate = "20240614";
    }
    void TearDown() override {
        InvoiceFolderTest::TearDown();
    }

    void Open() {
        MakeTables();
        ASSERT_TRUE(sales::invoice_slots::OpenInvoiceTables());
    }

    // A new standard invoice for Smith Art of 3 of P1 at 30.00 and a service line.
    static sales::InvoiceEntry NewInvoice() {
        sales::InvoiceEntry e;
        e.number = "00000000";
        e.customerCode = "000001";
        e.reference = "Exhibition";
        e.orderNumber = "PO-1234567890XY";
        e.commission = "12.5";
        e.email = "accounts@smithart.example";
        e.deposit = "0.00";
        e.comment = "Thank you";
        e.deliveryInstruction = "Rear door";
        core::ProductLines[0] = ProductLine("P1", 3, 30, false, 20);
        core::ServiceLines[0] = ServiceLine("Fitting", 1, 10);
        return e;
    }

    double Balance(const std::string& code) {
        const std::string c = Stored(records::Customer, 2, code);
        double sum = 0;
        for (int p : records::kCustomerBucketPositions)
            sum += core::FieldVal10(c, p);
        return sum;
    }
    std::string Header(const std::string& number) { return Stored(records::Invoice, 2, number); }
    std::vector<std::string> Lines(const records::Layout& layout, const std::string& number) {
        std::vector<std::string> rows;
        for (const std::string& r : LiveRecords(layout))
            if (r.substr(1, 8) == number) rows.push_back(r);
        return rows;
    }
};

} // namespace sales_tests
