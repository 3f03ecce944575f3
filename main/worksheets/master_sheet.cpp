// The master work sheet of the worksheet run.
#include "WorkSheet.h"

namespace worksheets {

void WorkSheet::WriteMasterSheet() {}

} // namespace worksheets
