/*
 * Answers with today's date, the slot limits of the running program and a clean set of
 * per-document globals. SetClockForTesting and SystemDate share one stored date, and while it is
 * empty the local clock is read. The slot limits are looked up from RunningProgram at each call,
 * so they are right only once start-up has set it.
 */
#include "run_state.h"

#include <cstdio>
#include <ctime>

namespace core {
namespace {

std::string& FixedDate() {
    static std::string date;
    return date;
}

struct SlotBounds {
    int lastTable;
    int lastTag;
};

SlotBounds SlotBoundsOf(ProgramKind program) {
    switch (program) {
    case ProgramKind::Supervisor:
        return {30, 38};
    case ProgramKind::Import:
        return {25, 30};
    case ProgramKind::Main:
        break;
    }
    // Highest indexes, not counts: 33 table places give 32 and 40 tag places give 39.
    return {kTableSlots - 1, kTagSlots - 1};
}

} // namespace

std::string SystemDate() {
    if (!FixedDate().empty()) return FixedDate();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return buf;
}

void ResetDocumentState() {
    GstFree = 0;
    GstRate = 0.0;
    PriceLevel = 0;
    DocumentDate.clear();
    DocumentTotalArray = {};
    InvoiceCheckState = 0;
    EmailMode = 0;
    EmailCustomerRecord.clear();
    EmailAddress.clear();
}

int LastTableSlot() {
    return SlotBoundsOf(RunningProgram).lastTable;
}

int LastTagSlot() {
    return SlotBoundsOf(RunningProgram).lastTag;
}

void SetClockForTesting(std::string_view yyyymmdd) {
    FixedDate() = std::string(yyyymmdd);
}

} // namespace core
