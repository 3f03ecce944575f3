/*
 * Fills in the two Party constants through which shared procedures work on either side of the
 * books. Spans, layouts and caller flags are referred to, not copied, so what they point at must
 * last as long as the program.
 */
#include "party.h"

#include "records/adjust.h"
#include "records/customer.h"
#include "records/layout.h"
#include "records/sadjust.h"
#include "records/supplier.h"
#include "run_state.h"

namespace core {
namespace {

using records::Mid;

// Adjust, Invoice, Job, QuoteF, Receipts, InvoiceRep, QuoteRep, AdjustRep, Custran, BASrep,
// TaskSrch, JobReport, SalesAnal, Custran (second box).
constexpr std::array<int, 14> kCustomerCallers{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
// SAdjust, PurchaseOrd, Sinvoice, OrderRep, Expense, SuppPay, SupInvRep, SuppTran, ExpenseRep,
// SAdjustRep.
constexpr std::array<int, 10> kSupplierCallers{1, 2, 3, 4, 6, 8, 9, 10, 11, 12};

} // namespace

// constinit has the compiler refuse an initializer that needs run time, so start-up code elsewhere
// cannot see a half-built Party.
constinit const Party kCustomerParty{
    .name = "Customer",
    .layout = records::Customer,
    .buckets = records::kCustomerBucketPositions,
    .searchScreen = "CustSrch",
    .searchCaller = &CustSrchCaller,
    .notFound = "Customer Not Found!",
    .pickLine = [](std::string_view r) { return Mid(r, 18, 32) + " " + Mid(r, 2, 6); },
    .pickCallersWithBox = kCustomerCallers,
    .adjustments = records::Adjust,
    .adjustmentPartyField = "CUSTCODE",
    .note = {78, 32, {50, 75, 100}, 125, 1860},
};

// The note's positions follow from the name width: a name at 18, 30 wide, ends at 47, so the
// address starts at 48 and steps by 25 to 73, 98 and 123.
constinit const Party kSupplierParty{
    .name = "Supplier",
    .layout = records::Supplier,
    .buckets = records::kSupplierBucketPositions,
    .searchScreen = "SuppSrch",
    .searchCaller = &SuppSrchCaller,
    .notFound = "Supplier not selected!",
    .pickLine = [](std::string_view r) { return Mid(r, 18, 30) + " " + Mid(r, 2, 6); },
    .pickCallersWithBox = kSupplierCallers,
    .adjustments = records::Sadjust,
    .adjustmentPartyField = "SUPPCODE",
    .note = {82, 30, {48, 73, 98}, 123, 60},
};

} // namespace core
