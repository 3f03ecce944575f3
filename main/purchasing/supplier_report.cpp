/*
 * Lists suppliers as chosen columns, either as a printed report or as a TAB file. The chosen
 * descriptors are parsed and laid out once; then the table is walked in the chosen order, each
 * record is cut up by fixed positions, its balance is worked out, and the selection decides
 * whether it becomes a line and adds to the total. The table and its tags must be opened first,
 * because the writer takes the handles from the shared slots without opening anything.
 */
#include "supplier_report.h"

#include <algorithm>
#include <utility>

#include "core/ageing.h"
#include "core/field_descriptor.h"
#include "core/formats.h"
#include "core/report/column_report.h"
#include "core/report/report_state.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "platform/table/table.h"
#include "purchasing_slots.h"
#include "records/supplier.h"

namespace purchasing {
namespace {

// 1-based, as FieldAt counts; an X here marks the supplier inactive, anything else active.
constexpr int kInactivePosition = 325;

// `length` characters of the record from 1-based `position`, blanks where the record is short.
std::string FieldAt(std::string_view record, int position, int length) {
    // Starts as all blanks and is written over from the front, so the result has the full length.
    // With a record of 20 characters, position 18 and length 30 give characters 18 to 20 and 27
    // blanks.
    std::string value(static_cast<size_t>(std::max(length, 0)), ' ');
    const size_t from = static_cast<size_t>(std::max(position - 1, 0));
    if (from < record.size()) {
        const std::string_view part = record.substr(from, value.size());
        value.replace(0, part.size(), part);
    }
    return value;
}

bool Counts(const std::string& box) {
    return !core::Trim(box).empty();
}

// A range of a text field typed in any case: the field in capitals from From, the field without
// its trailing blanks up to To.
class UpperRange {
  public:
    UpperRange(const std::string& from, const std::string& to)
        : hasFrom_(Counts(from)), hasTo_(Counts(to)), from_(core::UpperCase(from)), to_(core::UpperCase(to)) {}
    bool Holds(std::string_view field) const {
        if (!hasFrom_ && !hasTo_) return true;
        const std::string upper = core::UpperCase(field);
        if (hasFrom_ && upper < from_) return false;
        // Trimmed so that a field equal to the bound is still inside: with To as ACME, the stored
        // ACME and six blanks passes, while ACME PTY is greater and does not.
        if (hasTo_ && core::TrimRight(upper) > to_) return false;
        return true;
    }

  private:
    bool hasFrom_, hasTo_;
    std::string from_, to_;
};

// The ranges and ticks of one run, with the bounds converted once instead of for each record. It
// keeps a reference to the choice, which must outlive it.
class Selection {
  public:
    explicit Selection(const SupplierReportChoice& c)
        : c_(c), searchKey_(c.searchKeyFrom, c.searchKeyTo), name_(c.nameFrom, c.nameTo),
          contact_(c.contactFrom, c.contactTo), codeFrom_(CodeBound(c.codeFrom)), codeTo_(CodeBound(c.codeTo)),
          balanceFrom_(core::NumericValue(c.balanceFrom)), balanceTo_(core::NumericValue(c.balanceTo)),
          containing_(core::UpperCase(core::TrimRight(c.containing))) {}

    bool Passes(const std::string& record, const std::string& code, double balance) const {
        const bool inactive = FieldAt(record, kInactivePosition, 1) == "X";
        // activeOnly wins when both ticks are set; with neither, active and inactive suppliers are
        // both listed.
        if (c_.activeOnly && inactive) return false;
        if (!c_.activeOnly && c_.inactiveOnly && !inactive) return false;

        // Codes are compared as text, which follows number order because both sides are six
        // digits: a typed 42 becomes 000042.
        if (!codeFrom_.empty() && code < codeFrom_) return false;
        if (!codeTo_.empty() && code > codeTo_) return false;
        if (!searchKey_.Holds(FieldAt(record, 8, 10))) return false;
        // The post code as stored, blanks behind it, against the boxes as typed.
        const std::string postcode = FieldAt(record, 123, 10);
        if (Counts(c_.postcodeFrom) && postcode < c_.postcodeFrom) return false;
        if (Counts(c_.postcodeTo) && postcode > c_.postcodeTo) return false;
        if (!name_.Holds(FieldAt(record, 18, 30))) return false;
        if (!contact_.Holds(FieldAt(record, 245, 30))) return false;

        if (Counts(c_.balanceFrom) && balanceFrom_ > balance) return false;
        if (Counts(c_.balanceTo) && balanceTo_ < balance) return false;

        // Sought in the whole record, so a match may lie in a field that is not printed or run
        // across two neighbouring fields.
        if (!containing_.empty() && core::UpperCase(record).find(containing_) == std::string::npos) return false;
        return true;
    }

  private:
    static std::string CodeBound(const std::string& box) { return Counts(box) ? core::ZeroPad(box, 6) : ""; }

    const SupplierReportChoice& c_;
    const UpperRange searchKey_, name_, contact_;
    const std::string codeFrom_, codeTo_;
    const double balanceFrom_, balanceTo_;
    const std::string containing_;
};

// Balance and On Order name the same position, 315; the marker alone tells the computed column
// from the stored field.
bool IsBalance(const core::FieldDescriptor& f) {
    return f.marker == '+';
}

} // namespace

// The brackets start with the 1-based position and the length; Selection reads the search key,
// name, post code and contact at the same positions, so a moved field changes in both places.
const std::array<std::string_view, 19> kSupplierReportFields = {
    "CODE            (2,6,6)",
    "Searchkey       (8,10,10)",
    "Name            (18,30,30)",
    "Address 1       (48,25,25)",
    "Address 2       (73,25,25)",
    "Address 3       (98,25,25)",
    "Postcode        (123,10,10)",
    "Telephone1      (133,14,14)",
    "Telephone2      (147,14,14)",
    "Fax             (161,14,14)",
    "EMAIL           (175,40,40)",
    "Contact         (245,30,30)",
    "ABN             (215,14,14)",
    "Current         (275,10,10)",
    "30 Days         (285,10,10)",
    "60 Days         (295,10,10)",
    "90 Days         (305,10,10)",
    "Balance         (315,10,10)+1",
    "On Order        (315,10,10)",
};

bool OpenSupplierReportTable() {
    core::OpenTable("supplier", kSupplierSlot, "CODE", kCodeTagSlot);
    if (!core::DataHandles[kSupplierSlot]) return false;
    return core::TakeTag(kSupplierSlot, "SEARCHKEY", kSearchKeyTagSlot) &&
           core::TakeTag(kSupplierSlot, "POSTCODE", kPostcodeTagSlot);
}

long WriteSupplierReport(const SupplierReportChoice& choice, core::ReportWriter& out,
                         const std::function<void(const std::string& name)>& onSupplier) {
    std::vector<core::FieldDescriptor> fields;
    for (const std::string& descriptor : choice.descriptors)
        fields.push_back(core::ParseFieldDescriptor(descriptor, "+"));
    const core::ReportColumns layout = core::LayOutColumns(std::move(fields));
    core::ReportFontSize = layout.fontSize;
    const bool tabFile = choice.tabFile;
    if (tabFile)
        out.PrintLine(core::ColumnLabels(layout, true));
    else
        core::WriteColumnReportHead(out, layout, "Supplier List Report", choice.heading);

    const Selection selection(choice);
    double total = 0;
    long listed = 0;
    table::Data4* suppliers = core::DataHandles[kSupplierSlot];
    table::d4tagSelect(suppliers, core::TagHandles[static_cast<size_t>(choice.orderTagSlot)]);
    for (int rc = table::d4top(suppliers); rc == table::r4success; rc = table::d4skip(suppliers, 1)) {
        const std::string record = core::GetRecord(kSupplierSlot);
        const std::string code = FieldAt(record, 2, 6);
        if (code == records::kFreeSupplierCode) continue;
        if (onSupplier) onSupplier(FieldAt(record, 18, 32));
        // Cents, so that buckets that cancel out make a balance of exactly 0.
        const double balance = core::RoundCents(core::AccountBalance(record, core::kSupplierParty));
        if (!selection.Passes(record, code, balance)) continue;

        // Sums the rounded balances, so the total agrees with the figures printed above it.
        total += balance;
        ++listed;
        std::string line = tabFile ? "" : " ";
        for (const core::FieldDescriptor& f : layout.fields) {
            if (IsBalance(f)) {
                const std::string amount = core::FormatMoney(balance, 10);
                line += tabFile ? amount + '\t' : core::PadRight(amount, f.width) + ' ';
                continue;
            }
            const std::string value = FieldAt(record, f.position, f.length);
            // TAB fields lose their trailing blanks and each ends with a tab, the last one too;
            // report fields keep their column width and one blank.
            line += tabFile ? core::TrimRight(value) + '\t' : core::PadRight(value, f.width) + ' ';
        }
        out.PrintLine(line);
    }

    if (!tabFile) {
        out.PrintLine("# 1" + std::string(180, '_'));
        std::string totals = " ";
        // Blanks fill the other columns, so the total falls under the balances; without a balance
        // column no amount is shown.
        for (const core::FieldDescriptor& f : layout.fields)
            totals += (IsBalance(f) ? core::FormatMoney(total, 10) : std::string(static_cast<size_t>(std::max(f.width, 0)), ' ')) + ' ';
        out.PrintLine(totals);
        out.PrintLine("# 5Number = " + std::to_string(listed));
    }
    table::d4tagSelect(suppliers, core::TagHandles[kCodeTagSlot]);
    return listed;
}

} // namespace purchasing
