#include "screens.h"

#include "SuppSrch.h"
#include "Supplier.h"
#include "core/screen_registry.h"

namespace purchasing {

void RegisterScreens() {
    core::RegisterScreen<SuppSrch>("SuppSrch");
    core::RegisterScreen<Supplier>("Supplier");
}

} // namespace purchasing
