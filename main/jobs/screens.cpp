/*
 * Registers the job screens by name with the core registry. AddFreeText is not among them: its
 * constructor needs the form that opens it, and no arguments are given here.
 */
#include "screens.h"

#include "core/screens/screen_registry.h"
#include "main/jobs/AvailJob.h"
#include "main/jobs/Job.h"
#include "main/jobs/ShowJobs.h"
#include "main/jobs/TaskSrch.h"
#include "main/jobs/oTaskSch.h"
#include "main/jobs/InstructionCodesForm.h"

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
