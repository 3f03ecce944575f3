// The menu's runs not built yet: each shows a placeholder named after it. A run that is built
// moves into a file of its own and leaves this one.
#include "core/screen_registry.h"
#include "supervisor/Mmenu.h"

namespace supervisor {

void Mmenu::Age() {
    core::OpenScreen("Age");
}

void Mmenu::StripTAB() {
    core::OpenScreen("StripTAB");
}

} // namespace supervisor
