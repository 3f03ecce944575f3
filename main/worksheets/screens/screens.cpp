/*
 * RegisterScreens enters the module's three form classes in the core screen registry, each under
 * its own class name as key.
 */
#include "screens.h"

#include "core/screens/screen_registry.h"
#include "main/worksheets/screens/JobProd.h"
#include "main/worksheets/screens/JobReport.h"
#include "main/worksheets/screens/WorkSheet.h"

namespace worksheets {

void RegisterScreens() {
    core::RegisterScreen<WorkSheet>("WorkSheet");
    core::RegisterScreen<JobReport>("JobReport");
    core::RegisterScreen<JobProd>("JobProd");
}

} // namespace worksheets
