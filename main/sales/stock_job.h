#pragma once
// The current stock job: the job for "*STOCK" that collects the manufactured products sold on
// converted quotes, named by NextJob.dat in the data folder.
#include <string>
#include <string_view>

namespace sales {

// Adds the product line `line` (a Qprod or Invprod record: code 10-18, quantity 19-22) to the
// current stock job when its product is manufactured: the quantity goes onto the job's task for
// that product, or a copy of the product's template task is added with it. Starts a new stock job
// (and replaces NextJob.dat) when there is none. Works on the caller's slots 2 (Product, CODE),
// 12 (Job, JOBNUM) and 13 (Task, tag slots 13 JOBNUM and 38 PRODCODE) and runs inside the
// caller's update lock. Gives back the stock job's number for the quote screen to show; empty
// when the line was not added (not a manufactured product, or no job could be started).
std::string AddToStockJob(std::string_view line);

// The first line of NextJob.dat (found in any letter case), empty when there is none.
std::string CurrentStockJobText();

// Deletes NextJob.dat in whatever letter case it is stored.
void ForgetStockJob();

} // namespace sales
