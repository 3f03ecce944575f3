#pragma once
// The supplier list: the chosen supplier fields as columns of report 30 or of a TAB file, over the
// suppliers that pass the screen's ranges and ticks, in the chosen order.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/report/report_files.h"

namespace purchasing {

inline constexpr int kSupplierReportNumber = 30;

// The column choices, in the order the list offers them and the report prints them. A line with
// "+" prints the balance (the four buckets); every other line the field at its position.
extern const std::array<std::string_view, 19> kSupplierReportFields;

struct SupplierReportChoice {
    bool activeOnly = true;
    bool inactiveOnly = false;
    std::string codeFrom, codeTo;
    std::string searchKeyFrom, searchKeyTo;
    std::string postcodeFrom, postcodeTo;
    std::string nameFrom, nameTo;
    std::string contactFrom, contactTo;
    std::string balanceFrom, balanceTo;
    std::string containing;
    int orderTagSlot = 1; // CODE 1, SEARCHKEY 21, POSTCODE 22
    std::vector<std::string> descriptors; // the chosen lines, in list order
    std::string heading;
    bool tabFile = false;
};

// Opens the supplier table in slot 1 with its three tags; false when it cannot be opened.
bool OpenSupplierReportTable();

// Writes the report (head, a line per listed supplier, the totals) or the TAB file (labels and a
// line per listed supplier) to `out`, from the supplier table open in slot 1; `onSupplier` gets
// each supplier's name as it is read. Leaves the code tag selected. Returns the number listed.
long WriteSupplierReport(const SupplierReportChoice& choice, core::ReportWriter& out,
                         const std::function<void(const std::string& name)>& onSupplier);

} // namespace purchasing
