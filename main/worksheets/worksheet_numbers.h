#pragma once
// Putting jobs on a worksheet: the worksheet number drawn from document counter 3 and written
// into Job.WKSHTNUM of each job.
#include <string>
#include <vector>

namespace worksheets {

// Under the update lock: draws the next worksheet number and writes it into each job of the list
// that is found (an earlier number is overwritten); a job not found is passed over. Works on the
// worksheet screen's job table (slot 12), which it leaves on its WKSHTNUM tag. Returns the number
// drawn, empty when number.dat could not be opened (the program has then ended) or the user's
// level may not save (core::UserMay has said so).
std::string MarkWorksheetJobs(const std::vector<std::string>& jobNumbers);

// Under the update lock: takes each job of the list off its worksheet, writing only its
// Job.WKSHTNUM over the job as stored now. Returns how many were released; 0 when the user's level
// may not save.
int ReleaseWorksheetJobs(const std::vector<std::string>& jobNumbers);

} // namespace worksheets
