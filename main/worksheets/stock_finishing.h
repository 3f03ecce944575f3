#pragma once
// Finishing stock jobs into stock: what the workshop made goes onto the shelf, what it used comes
// off it, and the difference in stock value goes to the ledger.
#include <string>
#include <vector>

namespace worksheets {

struct StockFinishing {
    double finishedValue = 0.0;  // items made at their product's unit cost
    double componentValue = 0.0; // components used at their material cost
    int jobsFinished = 0;
    bool refused = false; // the user's level may not save: nothing done
    // A frame formula found incomplete while costing the tasks, for the screen to show once the
    // lock is released; empty when none.
    std::string formulaFault;
};

// Finishes the stock jobs among `jobNumbers` (in that order) on the worksheet screen's open
// tables, under the update lock: each task's finished product gains its quantity and takes the
// task's price as its wholesale price point, its components lose what the task used, and the job
// is marked finished with the value of its components. Numbers of jobs that are gone, not stock
// jobs or already finished are passed over. Posts finished less component value to 2160 and
// 4910 dated Today, also when it is 0.
StockFinishing FinishStockJobs(const std::vector<std::string>& jobNumbers);

} // namespace worksheets
