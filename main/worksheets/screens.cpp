/*
 * Registers the three worksheet screens under their string names, each tied to its form class by
 * the template argument.
 */
#include "screens.h"

#include "core/screens/screen_registry.h"
#include "main/worksheets/JobProd.h"
#include "main/worksheets/JobReport.h"
#include "main/worksheets/WorkSheet.h"

namespace worksheets {

void RegisterScreens() {
    core::RegisterScreen<WorkSheet>("WorkSheet");
    core::RegisterScreen<JobReport>("JobReport");
    core::RegisterScreen<JobProd>("JobProd");
}

} // namespace worksheets
