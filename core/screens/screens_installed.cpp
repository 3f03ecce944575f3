// The screens' side of the engine's seams (core/screen_seams.h), installed before main in every
// program and test binary that links the screens library: it is linked whole (see CMakeLists.txt),
// so no caller has to remember to install it.
#include "core/screen_seams.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/load_refused.h"

namespace {

[[maybe_unused]] const bool installed = [] {
    core::SetScreenSeams({
        [](std::string_view prompt, int buttons, std::string_view title) {
            return ui::MsgBox(prompt, buttons, title);
        },
        ui::SetMousePointer,
        ui::HoldRunEvents,
        ui::ProgramFolder,
        ui::LoadUnderWay,
        ui::RunUnderWay,
    });
    return true;
}();

} // namespace
