/*
 * Builds records for generated accounts and the transactions booked on them, each worked out from
 * its number n and the arguments passed. A caller takes the owner from ScatteredOwner and the date
 * from SpreadDate and hands both to a transaction's function. Every record starts as a blank one
 * from bench::Record, so a field not set here keeps its blank value. Nothing is random or kept
 * between calls, so a benchmark gets the same data on each run.
 */
#include "account_records.h"

#include "bench_folder.h"
#include "core/dates.h"
#include "records/adjust.h"
#include "records/customer.h"
#include "records/expense.h"
#include "records/invoice.h"
#include "records/receipt.h"
#include "records/sadjust.h"
#include "records/sinvoice.h"
#include "records/spayment.h"
#include "records/supplier.h"

namespace bench {
namespace {

// CODE has the six digits ScatteredOwner returns, which is what joins a transaction to its
// account; the two widths must change together. Customer 42 gets CODE 000042 and SEARCHKEY
// KEY000042.
std::string AccountRecord(const records::Layout& layout, long n, const std::string& keyPrefix,
                          const std::string& namePrefix) {
    return Record(layout, [&, &l = layout](std::string& r) {
        l.set(r, "CODE", Digits(n, 6));
        l.set(r, "SEARCHKEY", keyPrefix + Digits(n, 6));
        l.set(r, "NAME", namePrefix + std::to_string(n));
        for (const char* f : {"CURRENT", "DAYS30", "DAYS60", "DAYS90"})
            l.set(r, f, Money(0));
    });
}

} // namespace

std::string SpreadDate(const std::string& first, long days, long n, long count) {
    // Multiplies before dividing, as days / count is 0 in whole numbers when there are more
    // records than days. Record 1 falls on `first`; of 200,000 records over 710 days the last
    // falls 199,999 * 710 / 200,000 = 709 days later. `count` must not be 0.
    return core::AddDays(first, static_cast<int>((n - 1) * days / count));
}

std::string ScatteredOwner(long n, long accounts) {
    // 7919 is prime, so unless `accounts` is a multiple of it, any `accounts` records in a row
    // reach every account once. With 5,000 accounts, record 1 goes to 2919 + 1 = 002920 and record
    // 2 to 838 + 1 = 000839.
    return Digits((n * 7919) % accounts + 1, 6);
}

std::string CustomerRecord(long n) {
    return AccountRecord(records::Customer, n, "KEY", "Customer number ");
}

std::string SupplierRecord(long n) {
    return AccountRecord(records::Supplier, n, "SUP", "Supplier number ");
}

std::string InvoiceRecord(long n, const std::string& customer, const std::string& date) {
    return Record(records::Invoice, [&, &i = records::Invoice](std::string& r) {
        i.set(r, "INVNUM", Digits(n, 8));
        // The two marks overlap: invoice 20 is of type 2, invoice 50 is unfinished and invoice 100
        // is both.
        i.set(r, "INVTYPE2", n % 20 == 0 ? "2" : "0");
        i.set(r, "UNFINISHED", n % 50 == 0 ? "1" : "0");
        i.set(r, "TRADE", "0");
        i.set(r, "TAXCODE", "0");
        i.set(r, "DATE", date);
        i.set(r, "CUSTCODE", customer);
        i.set(r, "PRODTOTAL", Money(40, 8));
        i.set(r, "SERVTOTAL", Money(15, 8));
        i.set(r, "GST", Money(5.5, 8));
        i.set(r, "COSTTOTAL", Money(22, 8));
    });
}

std::string ReceiptRecord(long n, const std::string& customer, const std::string& date) {
    return Record(records::Receipt, [&, &l = records::Receipt](std::string& r) {
        l.set(r, "RECEIPTNUM", Digits(n, 8));
        l.set(r, "DATE", date);
        l.set(r, "CUSTCODE", customer);
        l.set(r, "PAID90", Money(0, 8));
        l.set(r, "PAID60", Money(0, 8));
        l.set(r, "PAID30", Money(60.5, 8));
        l.set(r, "PAIDCUR", Money(100, 8));
        l.set(r, "TYPE", "0");
    });
}

std::string AdjustmentRecord(long n, const std::string& customer, const std::string& date, const std::string& adjType) {
    return Record(records::Adjust, [&, &l = records::Adjust](std::string& r) {
        l.set(r, "CUSTCODE", customer);
        l.set(r, "DATE", date);
        l.set(r, "TOTAL", Money(-12.5));
        // An eleventh of TOTAL (12.50 / 11 = 1.136, rounded), where an invoice's GST is a tenth of
        // its ex GST sums.
        l.set(r, "GST", Money(-1.14));
        l.set(r, "ADJTYPE", adjType);
        l.set(r, "PERIOD", std::to_string(n % 4));
        l.set(r, "NUMBER", Digits(n, 8));
    });
}

std::string SupplierInvoiceRecord(long n, const std::string& supplier, const std::string& date) {
    return Record(records::Sinvoice, [&, &s = records::Sinvoice](std::string& r) {
        s.set(r, "SUPPCODE", supplier);
        // The letter leaves seven of the eight places for digits, so n must stay below 10,000,000.
        s.set(r, "INVNUM", "S" + Digits(n, 7));
        s.set(r, "DATE", date);
        s.set(r, "TOTALEX", Money(250, 8));
        s.set(r, "GST", Money(25, 8));
        s.set(r, "UNFINISHED", n % 50 == 0 ? "1" : "0");
    });
}

std::string SupplierPaymentRecord(long n, const std::string& supplier, const std::string& date) {
    return Record(records::Spayment, [&, &s = records::Spayment](std::string& r) {
        s.set(r, "DATE", date);
        s.set(r, "CODE", supplier);
        // The remainder keeps the number within the six digits that Digits can pad: payment
        // 1,000,001 gets 000001 again.
        s.set(r, "CHEQNUM", Digits(n % 1000000, 6));
        s.set(r, "AMOUNT", Money(1000));
        s.set(r, "PERIOD", std::to_string(n % 4));
        s.set(r, "TYPE", "1");
    });
}

std::string SupplierAdjustmentRecord(long n, const std::string& supplier, const std::string& date,
                                     const std::string& adjType, const std::string& account) {
    return Record(records::Sadjust, [&, &s = records::Sadjust](std::string& r) {
        s.set(r, "SUPPCODE", supplier);
        s.set(r, "DATE", date);
        s.set(r, "TOTAL", Money(-22));
        s.set(r, "GST", Money(-2));
        s.set(r, "ADJTYPE", adjType);
        s.set(r, "PERIOD", "0");
        s.set(r, "GLCODE", account);
        s.set(r, "NUMBER", Digits(n, 8));
    });
}

std::string ExpenseRecord(long n, const std::string& supplier, const std::string& date, const std::string& account) {
    return Record(records::Expense, [&, &e = records::Expense](std::string& r) {
        e.set(r, "SUPPCODE", supplier);
        // The E keeps expense n from sharing a number with supplier invoice n, which starts with
        // S.
        e.set(r, "INVNUM", "E" + Digits(n, 7));
        e.set(r, "DATE", date);
        e.set(r, "GLCODE", account);
        e.set(r, "TOTAL", Money(33));
        e.set(r, "GST", Money(3));
    });
}

} // namespace bench
