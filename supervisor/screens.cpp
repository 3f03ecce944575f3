#include "screens.h"

#include "core/screen_registry.h"
#include "supervisor/Users.h"

namespace supervisor {

void RegisterScreens() {
    core::RegisterScreen<Users>("Users");
}

} // namespace supervisor
