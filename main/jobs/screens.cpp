#include "screens.h"

#include "core/screen_registry.h"
#include "main/jobs/SpecInst.h"

namespace jobs {

void RegisterScreens() {
    core::RegisterScreen<SpecInst>("SpecInst");
}

} // namespace jobs
