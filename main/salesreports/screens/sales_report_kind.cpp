/*
 * Supplies the two report screens with their descriptions as constant data: one object for
 * invoices and one for quotes, holding tables, text boxes, check boxes, criteria rows and the
 * settings to save. Small helpers build what the screens have in common, and each accessor adds
 * its own captions and lists. The runs in report_runs.cpp read boxes by number alone, so the
 * numbers here are a contract with that code. The same number can mean different things: check 16
 * is customer and date order for invoices, but the RepComQ.tab export for quotes.
 */
#include "sales_report_kind.h"

#include "records/config2.h"

namespace salesreports {

using Row = CriteriaRow;
using Saved = SavedItem;

namespace {

// Saved alike on both screens: the dates, numbers, customer, reference, order number and dept.
std::vector<SavedItem> CommonSavedTexts() {
    // The last figure is the text box index, and TakeCommonCriteria reads the same boxes 0 to 7 on
    // either screen. Moving one, say Dept from 7, means changing that function and both screens'
    // rows too.
    return {{Saved::Text, "DateFrom", 0},    {Saved::Text, "DateTo", 1},      {Saved::Text, "NumberFrom", 2},
            {Saved::Text, "NumberTo", 3},    {Saved::Text, "CustomerKey", 4}, {Saved::Text, "Reference", 5},
            {Saved::Text, "OrderNumber", 6}, {Saved::Text, "Dept", 7}};
}

// Takes `items` by value, so the caller's temporary list is extended and handed back, with the
// common entries first and the screen's own after them in the order given.
std::vector<SavedItem> With(std::vector<SavedItem> items, std::initializer_list<SavedItem> more) {
    items.insert(items.end(), more);
    return items;
}

// Both screens put their tables in the same slots, so the shared line reading works for either:
// slot 5 holds "invprod" or "Qprod", and DocumentLines reads it without knowing which. Only the
// four names passed in differ.
std::vector<ReportTable> Tables(const char* header, const char* delivery, const char* products,
                                const char* services) {
    // Slot and tag numbers must agree with the constants in report_tables.h: the header in slot 4
    // has tag 4 for its number, 24 for the date and 25 for the customer, and PROD is tag 27.
    return {
        {"customer", 1, "CODE", 1, {{"SEARCHKEY", 21}}},
        {header, 4, "INVNUM", 4, {{"DATE", 24}, {"CODE", 25}, {"REPCODE", 26}}},
        {"product", 2, "CODE", 2, {}},
        {"ProdGrp", 13, "GROUPNUM", 13, {}},
        {delivery, 3, "INVNUM", 3, {}},
        {products, 5, "INVNUM", 5, {{"PROD", 27}}},
        {services, 6, "INVNUM", 6, {}},
        {"Task", 7, "JOBNUM", 7, {}},
        {"Prodmore", 16, "CODE", 16, {}},
        {"reps", 10, "CODE", 10, {}},
    };
}

// Shared by check 13 of both screens, which each run also reads to set its EmailMode.
constexpr const char* kPdfTip =
    "Will create and send PDF file for all customers matching the report criteria and who have an email address";

} // namespace

// RunAutoReports ticks by number as well: passes "1" and "2" tick 1, 5, 8 and 10, which are
// Standard, Wholesale, Finished and Use Branch Name here. Renumbering a check would silently
// change what those passes select.
const SalesReportKind& InvoiceReportKind() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // Values are matched to members by position, so an entry added or moved must follow the
    // struct's order. Each check appears once in the layout: 0 and 25 beside their Boxes rows, 16
    // and 24 as Check rows, the others in the two number lists after the rows. The two range
    // checks work in opposite senses: ticking 0 applies the number range, while ticking 25 turns
    // the dispatch window off.
    static const SalesReportKind kind{
        "Invoice Reports",
        0,
        1,
        6,
        9,
        Tables("invoice", "invdeliv", "invprod", "invserv"),
        {{0, 10}, {1, 10}, {2, 8}, {3, 8}, {4, 10}, {5, 32}, {6, 13}, {7, 6},
         {8, 9}, {9, 10}, {10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 4}, {15, 12}},
        {
            {0, "Use Invoice # range", "", false},
            {1, "Standard Invoices", "", false},
            {2, "Consignment Invoices", "", false},
            {3, "Proforma Invoices", "", false},
            {4, "Unfinished Invoices", "", false},
            {5, "Wholesale Invoices", "", false},
            {6, "Trade  Invoices", "", false},
            {7, "Print Invoices", "Will print all invoices matching the report criteria", false},
            {8, "Finished Invoices", "", false},
            {9, "Only with Job attached", "", false},
            {10, "Use Branch Name", "Use  Branch name  on printout and search if branch name exists", false},
            {11, "Show Detail", "Show Products/Services/Tasks", false},
            {12, "Only with no Job attached", "", false},
            {13, "As PDF", kPdfTip, false},
            {14, "Create TAB delim files", "For AutoReport", true},
            {15, "as  extended TAB delimited file RepCom.tab", "Filename: RepCom.tab ", false},
            {16, "Customer +Date Order", "Will show Head Office .. Ignores 'Use Branch Name' option", false},
            {17, "Show User  + Date", "", false},
            {18, "URGENT only", "", false},
            {19, "ID Orders Only", "", false},
            {20, "NON ID Orders Only", "", false},
            {21, "Dispatched Only", "", false},
            {22, "NOT Dispatched Only", "", false},
            {23, "Con Note + Dispatch Date", "Show Con Note and Dispatch Date", true},
            {24, "Email  Despatched Invoices", "Needs PDFmachine .. Uses Invoice Email", false},
            {25, "Ignore Dispatched Dates", "Standard report without Dispatched Date", true},
        },
        {
            {Row::Headings, "", -1, -1, ""},
            {Row::Boxes, "Date ", 0, 1},
            {Row::Boxes, "Invoice # ", 2, 3, "", 0},
            {Row::Boxes, "Dispatched ", 12, 13, "", 25},
            {Row::Check, "", 24},
            {Row::Check, "", 16},
            {Row::Customer, "Customer", 4},
            {Row::Caption, "Only those  containing ..."},
            {Row::Boxes, "Reference", 5},
            {Row::Boxes, "Order #", 6},
            {Row::Boxes, "Dept #", 7},
            {Row::Boxes, "Con Note", 11},
            {Row::Boxes, "Services", 15},
            {Row::Rep, "Specific Rep"},
            {Row::Product, "Product", 8},
            {Row::Group, "For Specific Product Group"},
        },
        {-1, 1, 2, 3, 4, 8, 5, 6, 9, 12, 10, 11, 17, 23, 18, 19, 20, 21, 22},
        {15, 7, 13, 14},
        true,
        records::InvoiceReportSettings,
        records::kInvoiceReportSettingsRecord,
        With(CommonSavedTexts(), {{Saved::TrimmedText, "PdfDelay", 14},
                                  {Saved::Checks, "Checks0", 0, 9},
                                  {Saved::RepPosition, "RepPosition"},
                                  {Saved::Checks, "Checks10", 10, 12},
                                  {Saved::Checks, "Check17", 17, 17},
                                  {Saved::Layouts, "Layouts", 2, 4}}),
        {0, 1, 12, 13},
        {2, 3},
        {0, 1, 2, 3, 4, 5, 6, 7, 12},
        {8, 13},
        15,
        1,
        3,
    };
    return kind;
}

// Services text is box 9 here but box 15 on the invoice screen, where box 9 starts the posting
// range, so box numbers above 8 can't be carried from one description to the other.
const SalesReportKind& QuoteReportKind() {
    // Check 0 sits beside the quote number row and checks 1 to 19 are divided between the two
    // number lists, so a new check needs a place there as well as a caption. Some checks affect
    // others during a run: 1 ticked without 2 shows converted lines even when 19 is clear, and
    // exporting through 16 ticks 6 for detail.
    static const SalesReportKind kind{
        "Quote Reports",
        1,
        2,
        7,
        10,
        Tables("Quote", "Qdeliv", "Qprod", "Qserv"),
        {{0, 10}, {1, 10}, {2, 8}, {3, 8}, {4, 10}, {5, 30}, {6, 13}, {7, 6}, {8, 9}, {9, 12}},
        {
            {0, "Use Quote # range", "", false},
            {1, "Converted to Invoice", "", false},
            {2, "Not Converted to Invoice", "", false},
            {3, "Wholesale", "", false},
            {4, "Trade", "", false},
            {5, "Use Branch Office", "", false},
            {6, "Show Detail", "", false},
            {7, "Print Quotes", "Will print all  quotes  matching the report criteria", false},
            {8, "BackOrder", "", false},
            {9, "UnPaid Proforma", "", false},
            {10, "Awaiting Order Nunber", "", false},
            {11, "Quote", "", false},
            {12, "Show User + Date", "", false},
            {13, "As PDF", kPdfTip, false},
            {14, "Create TAB delim files", "For AutoReport", true},
            {15, "URGENT  only", "", false},
            {16, "Rep Commission Report as  Extended TAB delimited file  RepComQ.tab", "", false},
            {17, "ID Orders Only", "", false},
            {18, "NON ID Orders Only", "", false},
            {19, "Show Converted Products", "Shows all  products that were on the original quote ", false},
        },
        {
            {Row::Boxes, "Date From", 0, 1, "to"},
            {Row::Boxes, "Quote #  From", 2, 3, "", 0},
            {Row::Customer, "Customer", 4},
            {Row::Boxes, "Reference", 5},
            {Row::Boxes, "Order #", 6},
            {Row::Boxes, "Dept #", 7},
            {Row::Boxes, "Services", 9},
            {Row::Rep, "For Specific Rep"},
            {Row::Product, "Product", 8},
            {Row::Group, "For Specific Product Group"},
        },
        {1, 2, 3, 4, 8, 9, 10, 11, 5, 6, 12, 19, 15, 17, 18},
        {16, 7, 13, 14},
        false,
        records::QuoteReportSettings,
        records::kQuoteReportSettingsRecord,
        With(CommonSavedTexts(), {{Saved::Checks, "Checks0", 0, 6},
                                  {Saved::RepPosition, "RepPosition"},
                                  {Saved::Checks, "Checks8", 8, 12},
                                  {Saved::Checks, "Check19", 19, 19}}),
        {0, 1},
        {2, 3},
        {0, 1, 2, 3, 4, 5, 6},
        {7},
        9,
        4,
        1,
    };
    return kind;
}

} // namespace salesreports
