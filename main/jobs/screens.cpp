#include "screens.h"

#include "core/screen_registry.h"
#include "main/jobs/Job.h"
#include "main/jobs/SpecInst.h"

namespace jobs {

void RegisterScreens() {
    core::RegisterScreen<SpecInst>("SpecInst");
    core::RegisterScreen<Job>("Job");
}

} // namespace jobs
