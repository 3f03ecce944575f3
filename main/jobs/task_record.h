#pragma once
// The task record and the component array: unpacking a record into TaskElements and building a
// record from the array and the task screen's header values.
#include <string>
#include <string_view>

#include "task_state.h"

namespace jobs {

// Unpacks a task record into TaskElements. RecordBuffer becomes the record; TaskQuantities and
// JobTaskList are set at `taskNo` when it is 1..250, the task of the job being handled that the
// record is (0: none, as for a task costed away from the job and task screens). Fields the record
// does not hold keep their values (materials, labour, and the costs of components 1, 5, 10, 17, 18
// and 19). Returns the record's hanging-option selection (HangingIndex), for the task screen's list.
int LoadTaskComponents(std::string_view record, int taskNo);

// The hanging-option selection (-1 none, 0..11) a stored option character names.
int HangingIndex(char stored);

// What a task record holds beside its components.
struct TaskHeader {
    int taskNo = 0;
    std::string productCode;
    std::string description;
    std::string groupEntry; // the chosen product group entry; its first 4 characters are stored
    int priceLevel = 0;     // 0 wholesale, 1 trade
    double cost = 0.0;      // of one item
    double priceEx = 0.0;
    double gst = 0.0;
    int hangingIndex = -1;  // -1 none
    std::string framedSize; // 16 characters
    std::string freeText;
    double typedPrice = 0.0; // the price typed for the task's level
};

// A task copied into the job being edited, at the job customer's level (CustomerPriceLevel): a
// task stored at the other level has its price ex GST converted by its group's trade markup
// (core::TaskPriceAtLevel; a group missing from the group table in slot 3 converts at no markup),
// its GST each at GstRate and its level flag; cost and all else stay.
void ConvertTaskToPriceLevel(std::string& task);

// The 500-character record of a task.
std::string PackTaskRecord(const TaskHeader& header,
                           const std::array<TaskComponent, kElements + 1>& elements);

} // namespace jobs
