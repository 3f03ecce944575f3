/*
 * Ties six screen classes to the names under which the screen registry holds them. RegisterScreens
 * has to run before a screen is asked for by name; each template argument supplies the class
 * registered.
 */
#include "screens.h"

#include "core/screens/screen_registry.h"
#include "main/jobs/screens/AvailJob.h"
#include "main/jobs/screens/Job.h"
#include "main/jobs/screens/ShowJobs.h"
#include "main/jobs/screens/TaskSrch.h"
#include "main/jobs/screens/oTaskSch.h"
#include "main/jobs/screens/InstructionCodesForm.h"

namespace jobs {

void RegisterScreens() {
    core::RegisterScreen<SpecInst>("SpecInst");
    core::RegisterScreen<Job>("Job");
    core::RegisterScreen<TaskSrch>("TaskSrch");
    core::RegisterScreen<oTaskSch>("oTaskSch");
    core::RegisterScreen<ShowJobs>("ShowJobs");
    core::RegisterScreen<AvailJob>("AvailJob");
}

} // namespace jobs
