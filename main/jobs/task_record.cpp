/*
 * Translates a task between its fixed-position record and the TaskComponent array.
 * LoadTaskComponents unpacks a record into the shared TaskElements and the per-task lists, and
 * PackTaskRecord writes the same columns back, so a change of width or order in one must be
 * matched in the other. ConvertTaskToPriceLevel edits a packed record in place to suit the
 * customer's price level.
 */
#include "task_record.h"

#include "core/formats.h"
#include "core/money_rules.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "main/products/product_slots.h"
#include "records/prodgrp.h"
#include "records/task.h"

namespace jobs {
namespace {

using core::FormatIntBlank;
using core::FormatMoney;
using core::PadRight;
using core::ParseInt;

constexpr int kHangingOptions = 12;

// `length` characters from 1-based `position`; a short record reads as NULs, as an unwritten
// record of the temp task file does.
std::string At(std::string_view record, int position, int length) {
    // Starting from NULs means a field wholly or partly past the end of the record still has its
    // full length.
    std::string out(static_cast<size_t>(length), '\0');
    const auto start = static_cast<size_t>(position - 1);
    if (start < record.size()) {
        std::string_view part = record.substr(start, static_cast<size_t>(length));
        out.replace(0, part.size(), part);
    }
    return out;
}

std::int16_t IntAt(std::string_view record, int position, int length) {
    return ParseInt(At(record, position, length));
}

double CostAt(std::string_view record, int position) {
    return core::NumericValue(At(record, position, 8));
}

// Guards the per-task lists: a number outside 1 to kMaxTasks unpacks the components without
// touching those lists.
bool ForTask(int taskNo) {
    return taskNo >= 1 && taskNo <= records::kMaxTasks;
}

std::string Money8(double amount) {
    return FormatMoney(amount, 8);
}

std::string Int4(int value) {
    return FormatIntBlank(value, 4);
}

// Reduces a code to its stored mark: "-" is kept, anything else becomes a blank.
char FlagOf(const std::string& code) {
    return !code.empty() && code[0] == '-' ? '-' : ' ';
}

} // namespace

// The options are stored as consecutive characters from '1' (code 49), so '1' gives 0 and the
// twelfth, code 60, gives 11. Anything else gives -1 for no choice.
int HangingIndex(char stored) {
    const int index = static_cast<unsigned char>(stored) - 49;
    return index < 0 || index >= kHangingOptions ? -1 : index;
}

// Overwrites RecordBuffer and the stored fields of TaskElements, and returns the hanging option's
// index. Material and labour are not in the record; a costing pass has to produce them.
int LoadTaskComponents(std::string_view record, int taskNo) {
    core::RecordBuffer = std::string(record);
    auto& e = TaskElements;

    TaskComponent& item = e[1];
    item.CompQty = IntAt(record, 57, 4);
    if (ForTask(taskNo)) TaskQuantities[static_cast<size_t>(taskNo)] = item.CompQty;
    item.CompCode = At(record, 86, 9);
    item.CompFlag = At(record, 95, 1);
    item.CompTop = IntAt(record, 96, 4);
    item.CompSide = IntAt(record, 100, 4);

    for (int n = 1; n <= 3; ++n) {
        const int p = records::TaskMattPosition(n);
        TaskComponent& matt = e[static_cast<size_t>(n + 1)];
        matt.CompCode = At(record, p, 9);
        matt.CompFlag = At(record, p + 9, 1);
        matt.CompTop = IntAt(record, p + 10, 4);
        matt.CompBottom = IntAt(record, p + 14, 4);
        matt.CompSide = IntAt(record, p + 18, 4);
        matt.CompCost = CostAt(record, p + 22);
    }

    e[5].CompCode = At(record, 194, 9);
    // Takes the framed size as last saved; the bytes are copied as they stand, NULs included.
    if (ForTask(taskNo)) JobTaskList[static_cast<size_t>(taskNo)] = At(record, 208, 16);

    for (int n = 1; n <= 4; ++n) {
        const int p = records::TaskMouldingPosition(n);
        TaskComponent& moulding = e[static_cast<size_t>(5 + n)];
        moulding.CompCode = At(record, p, 9);
        moulding.CompCost = CostAt(record, p + 9);
    }

    e[10].CompCode = At(record, 292, 9);

    for (int n = 1; n <= 2; ++n) {
        const int p = records::TaskFilletPosition(n);
        TaskComponent& fillet = e[static_cast<size_t>(10 + n)];
        fillet.CompCode = At(record, p, 9);
        fillet.CompMattNo = IntAt(record, p + 9, 1);
        fillet.CompCost = CostAt(record, p + 10);
    }

    e[13].CompCode = At(record, 337, 9);
    e[13].CompCost = CostAt(record, 346);
    e[14].CompCode = At(record, 354, 9);
    e[14].CompCost = CostAt(record, 363);

    for (int n = 1; n <= 2; ++n) {
        const int p = records::TaskSpecialPosition(n);
        TaskComponent& special = e[static_cast<size_t>(14 + n)];
        // The record has room for 3 characters of the code, while component codes elsewhere are 9
        // wide, hence the padding.
        special.CompCode = PadRight(At(record, p, 3), 9);
        special.CompCost = CostAt(record, p + 3);
    }

    e[17].CompCode = At(record, records::TaskItemPosition(1), 9);
    e[18].CompCode = At(record, records::TaskItemPosition(2), 9);

    e[19].CompCode = At(record, 415, 9);
    e[19].CompQty = IntAt(record, 424, 4);

    e[20].CompCost = CostAt(record, 428);
    e[21].CompCost = CostAt(record, 436);
    // A stored blank becomes an empty code, which the costing charges; "-" survives and means no
    // charge.
    e[20].CompCode = core::TrimRight(At(record, 498, 1));
    e[21].CompCode = core::TrimRight(At(record, 499, 1));
    return HangingIndex(At(record, 203, 1)[0]);
}

// Positions follow from the order of the appends: 9 + 2 + 9 + 32 + 4 = 56 characters come first,
// so the quantity lands at 57, where LoadTaskComponents reads it. Adding or resizing a field
// shifts everything after it.
std::string PackTaskRecord(const TaskHeader& h, const std::array<TaskComponent, kElements + 1>& e) {
    std::string r;
    r.reserve(records::kTaskRecordLength);
    r += std::string(9, ' ');
    r += core::ToHex2(std::to_string(h.taskNo));
    r += PadRight(h.productCode, 9);
    r += PadRight(h.description, 32);
    r += PadRight(h.groupEntry, 4);
    r += Int4(e[1].CompQty);
    r += h.priceLevel == 1 ? '1' : '0';
    r += Money8(h.cost) + Money8(h.priceEx) + Money8(h.gst);

    r += PadRight(e[1].CompCode, 9) + PadRight(e[1].CompFlag, 1) + Int4(e[1].CompTop) + Int4(e[1].CompSide);
    for (int n = 2; n <= 4; ++n) {
        const TaskComponent& m = e[static_cast<size_t>(n)];
        r += PadRight(m.CompCode, 9) + PadRight(m.CompFlag, 1) + Int4(m.CompTop) + Int4(m.CompBottom) +
             Int4(m.CompSide) + Money8(m.CompCost);
    }

    r += PadRight(e[5].CompCode, 9);
    // Index 0 is written as '1'. No choice is written as '0', which HangingIndex turns back into
    // -1.
    r += static_cast<char>(49 + (h.hangingIndex < 0 ? -1 : h.hangingIndex));
    r += std::string(4, ' ');
    // The framed size keeps its bytes (NULs of a task never costed included).
    std::string size = h.framedSize.substr(0, 16);
    // A shorter size is filled with blanks so that the mouldings still start at their own
    // position.
    size.resize(16, ' ');
    r += size;

    for (int n = 6; n <= 9; ++n)
        r += PadRight(e[static_cast<size_t>(n)].CompCode, 9) + Money8(e[static_cast<size_t>(n)].CompCost);
    r += PadRight(e[10].CompCode, 9);
    for (int n = 11; n <= 12; ++n) {
        const TaskComponent& f = e[static_cast<size_t>(n)];
        r += PadRight(f.CompCode, 9) + PadRight(std::to_string(f.CompMattNo), 1) + Money8(f.CompCost);
    }
    for (int n = 13; n <= 14; ++n)
        r += PadRight(e[static_cast<size_t>(n)].CompCode, 9) + Money8(e[static_cast<size_t>(n)].CompCost);
    for (int n = 15; n <= 16; ++n)
        r += PadRight(e[static_cast<size_t>(n)].CompCode, 3) + Money8(e[static_cast<size_t>(n)].CompCost);
    for (int n = 17; n <= 18; ++n)
        r += PadRight(e[static_cast<size_t>(n)].CompCode, 9) + "  ";
    r += PadRight(e[19].CompCode, 9) + Int4(e[19].CompQty);
    r += Money8(e[20].CompCost) + Money8(e[21].CompCost);

    r += PadRight(h.freeText, 54);
    r += FlagOf(e[20].CompCode);
    r += FlagOf(e[21].CompCode);
    // Marks a task whose price was typed; amounts up to 0.04 count as none.
    r += h.typedPrice > 0.04 ? '#' : ' ';
    return r;
}

void ConvertTaskToPriceLevel(std::string& task) {
    const records::Layout& t = records::Task;
    // A task already at the customer's level is left alone, so a repeated call does not apply the
    // markup twice.
    if (core::ParseInt(t.get(task, "TRADE")) == CustomerPriceLevel) return;
    double markup = 0.0;
    // The lookup replaces RecordBuffer with the group's record. A group that is not found leaves
    // the markup at 0.
    if (core::FindRecord(t.get(task, "PRODGRP"), products::kProdGrpSlot) == 0)
        markup = core::NumericValue(records::ProdGrp.get(core::RecordBuffer, "TRMARKUP"));
    const double price = core::TaskPriceAtLevel(core::FieldVal8(task, t.field("PRICEEX").position), markup,
                                                CustomerPriceLevel);
    t.set(task, "PRICEEX", core::FormatMoney(price, 8));
    // Tax is worked out again from the new price with GstRate as it stands, so the right rate must
    // be loaded before the call.
    t.set(task, "GSTEACH", core::FormatMoney(price * core::GstRate, 8));
    // Records the new level along with the price, which the test at the top depends on.
    t.set(task, "TRADE", CustomerPriceLevel == 1 ? "1" : "0");
}

} // namespace jobs
