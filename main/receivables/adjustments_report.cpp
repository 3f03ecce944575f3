/*
 * Walks the adjustments in number or date order from the start of the chosen range, and stops at
 * the first record past its end. Each record that passes the type and party filters is either
 * printed and summed, or handed to the notes action, in which case no heading, line or total is
 * written. The walk relies on the tag selected before the seek, because the end test is only right
 * when records come in that order. The party's name is fetched through RecordBuffer, while the
 * adjustment is held in a copy of its own.
 */
#include "adjustments_report.h"

#include "core/dates.h"
#include "core/formats.h"
#include "core/report/report_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "platform/table/table.h"
#include "records/layout.h"

namespace receivables {
namespace {

// Indexed by the PERIOD field, 0 to 3. Each name is eight characters wide, the same as the blanks
// printed for a period outside that range, so the columns after it stay in line.
constexpr const char* kPeriods[] = {"Current ", "30 Day  ", "60 Day  ", "90+Day  "};

void Write(const std::string& line) {
    core::ReportOutput().PrintLine(line);
}

} // namespace

void WriteAdjustmentsReport(const AdjustReportChoice& c,
                            const std::function<void(const std::string&)>& progress,
                            const AdjustmentNoteAction& notes) {
    const records::Layout& layout = c.party->adjustments;
    const records::Layout& parties = c.party->layout;
    const char* codeField = c.party->adjustmentPartyField;
    table::Data4* adjustments = core::Slot(kAdjustReportSlot);
    int rc = 0;
    if (c.numberRange) {
        core::SelectTag(kAdjustReportSlot, kAdjustReportSlot);
        rc = table::d4seek(adjustments, c.numberFrom);
    } else {
        // The bounds are turned into date keys because they are compared with DATE as strings:
        // 05-03-2024 becomes 20240305, which sorts by year, month and day. Both are left in the
        // shared run state.
        core::PeriodFrom = core::DateToKey(c.dateFrom);
        core::PeriodTo = core::DateToKey(c.dateTo);
        core::SelectTag(kAdjustReportSlot, kAdjustReportDateTag);
        rc = table::d4seek(adjustments, core::PeriodFrom);
    }
    if (!notes) {
        Write(" 7132  2 8 1110 2232 55 8 6432 97111081111911");
        Write("Adjustment Report from " + (c.numberRange ? c.numberFrom : c.dateFrom) + " to " +
              (c.numberRange ? c.numberTo : c.dateTo) + ".");
        Write(std::string("# 1  Adjustments: ") + (c.standard ? "Standard :" : "") + "  " +
              (c.opening ? "Opening Balances :" : "") + "  ");
        Write(std::string(c.showPeriod ? " Period   Date       " : " Adj Num  Date       ") + c.party->name +
              "        " + std::string(17, ' ') + "Tax Inv#  Reason" + std::string(27, ' ') +
              " Amount Ex        GST     Total    ");
    }
    double sums[3] = {0, 0, 0};
    int listed = 0;
    for (; rc != table::r4eof && core::Positioned(rc); rc = table::d4skip(adjustments, 1)) {
        const std::string r = core::GetRecord(kAdjustReportSlot);
        auto field = [&r, &layout](const char* name) { return layout.get(r, name); };
        // The tag keeps the records in order, so the first one beyond the range ends the run.
        // Numbers are compared as strings too, character by character.
        if (c.numberRange ? field("NUMBER") > c.numberTo : field("DATE") > core::PeriodTo) break;
        progress(r.substr(1, 8));
        const std::string type = field("ADJTYPE");
        // Only types 0 and 1 can be filtered out here; a record with another type passes whatever
        // is ticked.
        if ((type == "0" && !c.standard) || (type == "1" && !c.opening)) continue;
        if (c.partyChosen && field(codeField) != c.partyCode) continue;
        if (notes) {
            // The action may move this table or replace MasterRecord, so the position and the
            // buffer are kept before the call and put back after it. Without the d4go, the next
            // skip would start from wherever the action left the table.
            const long recordNo = table::d4recNoLow(adjustments);
            const std::string kept = core::MasterRecord;
            const bool goOn = notes(r);
            core::MasterRecord = kept;
            if (!goOn || table::d4go(adjustments, recordNo) != table::r4success) break;
            continue;
        }
        // Puts the party's record in RecordBuffer for the NAME printed below; r is a separate copy
        // and still holds the adjustment.
        core::FindRecord(field(codeField), kAdjustReportCustomerSlot);
        const double total = core::FieldVal10(r, 24);
        const double gst = core::FieldVal10(r, 34);
        // The stored total includes GST, so the amount without it is the difference: 110 with 10
        // GST prints as 100, 10 and 110.
        sums[0] += total - gst;
        sums[1] += gst;
        sums[2] += total;
        const int period = core::ParseInt(field("PERIOD"));
        const std::string first = c.showPeriod
                                      ? (period >= 0 && period <= 3 ? kPeriods[period] : std::string(8, ' '))
                                      : field("NUMBER");
        Write(" " + first + " " + core::DateToDisplay(field("DATE")) + " " +
              core::PadRight(parties.get(core::RecordBuffer, "NAME"), 32) + " " + field("TAXINVNUM") + " " +
              field("DETAILS") + " " + core::FormatMoney(total - gst, 11) + core::FormatMoney(gst, 11) +
              core::FormatMoney(total, 11));
        ++listed;
    }
    if (!notes) {
        Write("# 1" + std::string(135, '_'));
        Write(std::string(96, ' ') + core::FormatMoney(sums[0], 11) + core::FormatMoney(sums[1], 11) +
              core::FormatMoney(sums[2], 11));
        Write("# 1 " + std::to_string(listed) + " Adjustments.");
    }
}

} // namespace receivables
