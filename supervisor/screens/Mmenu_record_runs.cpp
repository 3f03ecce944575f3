// The menu's ageing and TAB-strip runs: a question, then the run with the hourglass.
#include "platform/ui/app.h"
#include "core/screen_seams.h"
#include "supervisor/screens/Mmenu.h"
#include "supervisor/record_runs.h"

namespace supervisor {
namespace {

// Runs `work` with the hourglass once the user said Yes to `question`.
template <class Work> void RunAfterYes(const char* question, Work work) {
    if (core::MsgBox(question, ui::vbYesNo) != ui::vbYes) return;
    ui::SetMousePointer(ui::vbHourglass);
    const bool done = work();
    ui::SetMousePointer(ui::vbDefault);
    if (done) core::MsgBox("Operation complete!");
}

} // namespace

void Mmenu::Age() {
    RunAfterYes("This procedure will age ALL positive balances by 30 days!!\rProceed?",
                [] { return AgeCustomerBalances(); });
}

void Mmenu::StripTAB() {
    const TabStripTables tables = Option1.Value() ? TabStripTables::Product : TabStripTables::Customer;
    RunAfterYes("This procedure will replace all TAB characters!!\rProceed?",
                [tables] { return StripTabCharacters(tables); });
}

} // namespace supervisor
