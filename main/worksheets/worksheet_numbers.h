#pragma once
// Putting jobs on a worksheet: the worksheet number drawn from document counter 3 and written
// into Job.WKSHTNUM of each job.
#include <string>
#include <vector>

namespace worksheets {

// Under the update lock: draws the next worksheet number and writes it into each job of the list
// that is found (an earlier number is overwritten); a job not found is passed over. Works on the
// worksheet screen's job table (slot 12), which it leaves on its WKSHTNUM tag. Returns the number
// drawn, empty when number.dat could not be opened (the program has then ended).
std::string MarkWorksheetJobs(const std::vector<std::string>& jobNumbers);

} // namespace worksheets
