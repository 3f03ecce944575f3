#pragma once
// The task state shared by the job, task, invoice, quote and worksheet screens: the component
// array of the task being costed, the per-task arrays of the job being handled and the job
// attached to the document being edited.
#include <array>
#include <cstdint>
#include <string>

#include "records/task.h"

namespace jobs {

// One component of a task (the task screen calls them elements).
struct TaskComponent {
    std::string CompCode; // 9 characters
    std::int16_t CompQty = 0;
    std::string CompFlag; // 1 character
    std::int16_t CompTop = 0;
    std::int16_t CompBottom = 0;
    std::int16_t CompSide = 0;
    std::int16_t CompMattNo = 0;
    double CompMaterial = 0.0; // dollars, set by costing
    double CompLabour = 0.0;
    double CompCost = 0.0;
};

inline constexpr int kElements = 21;

// Entries 1..21 are the components; entry 0 stays empty.
inline std::array<TaskComponent, kElements + 1> TaskElements{};

// By task number 1..250 of the job being handled.
inline std::array<std::int16_t, records::kMaxTasks + 1> TaskQuantities{};
inline std::array<std::string, records::kMaxTasks + 1> JobTaskList{}; // framed size, 16 characters

inline int CurrentTaskNo = 0;
// The element (1..21) in the task screen's entry row.
inline int CurrentElement = 0;
// The task record read from or written to the temp task file.
inline std::string TaskBuffer;
// The temp task file in use (full path), open as file number 4; empty when none.
inline std::string TaskFileName;
// 1 while the task screen is open.
inline int TaskFormLoaded = 0;
// The free text of the task shown.
inline std::string FreeText;
// The element at which the task check found its fault.
inline int CheckElement = 0;
// 1 while the job being edited is a stock job.
inline int StockJobFlag = 0;
// 1 when the job's customer buys at trade prices.
inline int CustomerPriceLevel = 0;

// The tasks picked in a task search, entries 1..PickedTaskCount: job and task number (task
// search) or an old task's record number right-aligned in 8 (old-task search).
inline std::array<std::string, records::kMaxTasks + 1> PickedTasks{};
inline int PickedTaskCount = 0;

// The job attached to the document being edited.
inline std::string JobNumber;
// Job number, job date, due date (yyyymmdd) and discount as typed, 8 characters each.
inline std::array<std::string, 4> JobCharges{};
// (1) cost, (2) price ex GST, (3) price inc GST, (4) GST, (5) discount, (6) GST on the discount.
inline std::array<double, 7> JobTaskTotals{};
// The date of the job being edited (yyyymmdd).
inline std::string JobDate;

// Empties JobNumber and JobCharges and sets JobTaskTotals to 0: no job is attached.
inline void ClearJobCharges() {
    JobNumber.clear();
    JobCharges = {};
    JobTaskTotals = {};
}

} // namespace jobs
