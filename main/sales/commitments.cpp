/*
 * Moves one stock counter of a product by finding its record, changing the figure inside the
 * shared RecordBuffer and writing that buffer back under the same record number.
 */
#include "commitments.h"

#include "core/formats.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "platform/table/table.h"

namespace sales {
namespace {

constexpr int kProdmoreSlot = 16;

} // namespace

void AdjustCommitment(std::string_view code, int position, double delta, bool floorAtZero) {
    if (core::FindRecord(core::PadRight(code, 9), kProdmoreSlot) != 0) return;
    const long recordNo = table::d4recNoLow(core::DataHandles[kProdmoreSlot]);
    double value = core::FieldVal8(core::RecordBuffer, position) + delta;
    if (floorAtZero && value < 0) value = 0;
    // Positions count from 1, so a counter at position 20 is replaced from offset 19.
    core::RecordBuffer.replace(static_cast<size_t>(position - 1), 8, core::FormatMoney(value, 8));
    core::WriteRecord(kProdmoreSlot, recordNo);
}

} // namespace sales
