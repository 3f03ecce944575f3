#pragma once
// Report 3, the customer list: the chosen customer fields as columns for the customers that pass
// the screen's ranges, ticks and pick lists, in the chosen order, as a report file with totals
// or as a TAB-separated file for a word processor.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/report/column_report.h"

namespace customers {

inline constexpr int kCustomerReportNumber = 3;

// The 33 descriptors of the information list, in list order.
extern const std::array<std::string_view, 33> kCustomerReportFields;

// What a column shows: a field of the customer record, of its CustAdd record ("~"), the whole
// e-mail address ("_"), the rep's name ("%"), the customer type ("^"), the address type ("#"),
// the balance ("+1") or one age bucket ("+2" current .. "+5" 90 days).
enum class ColumnKind { Plain, CustAdd, Email, Rep, Type, AddressType, Balance, Current, Days30, Days60, Days90 };

struct CustomerColumn {
    core::FieldDescriptor field;
    ColumnKind kind = ColumnKind::Plain;
};

// A descriptor read with the customer report's marks, looked for in this order: "%", "#", "^",
// "+1" .. "+5", "~", "_".
CustomerColumn CustomerReportColumn(std::string_view descriptor);

// A pick list as the screen holds it: its lines and which are selected.
struct PickList {
    std::vector<std::string> lines;
    std::vector<bool> selected;
    bool IsSelected(int index) const {
        return index >= 0 && index < static_cast<int>(selected.size()) && selected[static_cast<size_t>(index)];
    }
};

// The pick lists of the screen as the data folder fills them: the customer types of ctype.dat
// and the address types of AddressT.dat, each after its line 0, and the reps from code "  1" on
// after "Any Rep". Nothing is selected. The reps table must be open on slot 2.
PickList CustomerTypeList();
PickList AddressTypeList();
PickList RepList();

// The screen's choices as a run takes them. Range bounds and boxes as typed: a box whose text
// without blanks is empty sets no limit.
struct CustomerReportChoice {
    bool activeOnly = true, inactiveOnly = false;
    bool notWithHeadOffice = false, withHeadOfficeOnly = false;
    bool mustCheckNotes = false, notMustCheckNotes = false;
    std::string zone;
    std::string codeFrom, codeTo;
    std::string searchKeyFrom, searchKeyTo;
    std::string postcodeFrom, postcodeTo;
    std::string nameFrom, nameTo;
    std::string headOfficeFrom, headOfficeTo;
    std::string drawerFrom, drawerTo;
    std::string balanceFrom, balanceTo;
    bool nonZeroBalance = false;
    std::string containing;
    bool oldRetailOnly = false, tradeOnly = false, wholesaleOnly = false;
    PickList types, reps, addressTypes;
    std::string activeFrom; // dd-mm-yyyy; empty: no activity test
    int orderTagSlot = 1;   // 1 code, 21 search key, 22 postcode, 23 rep, 24 head office
    std::vector<std::string> descriptors; // the selected information lines, in list order
    std::string heading;                  // the report heading as typed
    bool tabFile = false;
    bool notesAndDelivery = false; // TAB file only
};

// Opens the report's tables: customer on slot 1 (CODE, and the order tags in tag slots 21-24),
// reps on 2, CustAdd on 8, and Adjust, Invoice, Quote, receipt and Cdeliv on 3 to 7, each on its
// CODE tag. A table that cannot be opened ends the program (false).
bool OpenCustomerReportTables();

// Writes the report into `out` (open): the head, a line per customer that passes, and for the
// standard report the rule, the totals and the count; then selects the code order again. The
// choice has at least one descriptor. `onCustomer` is told the name of every customer read.
// Returns the count of customers listed.
long WriteCustomerReport(const CustomerReportChoice& choice, core::ReportWriter& out,
                         const std::function<void(const std::string& name)>& onCustomer);

} // namespace customers
