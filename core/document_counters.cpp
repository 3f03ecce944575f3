/*
 * Issues document numbers from number.dat, opening and closing it within each call so that no
 * counter value is kept in memory.
 */
#include "document_counters.h"

#include "formats.h"
#include "numbered_files.h"

namespace core {
namespace {

constexpr int kCounterFile = 3;

} // namespace

std::string NextNumber(int counter, int take) {
    OpenDataFile("number.dat", kCounterFile, 4);
    if (!IsFileOpen(kCounterFile)) return {};
    std::int32_t stored = ReadFileLong(kCounterFile, counter);
    // A negative counter also restarts, so the result stays within 1 to 99999999.
    if (stored >= 99999999 || stored < 0) stored = 0;
    std::int32_t number = stored + 1;
    if (take != 0) WriteFileLong(kCounterFile, counter, number);
    CloseFile(kCounterFile);
    return ZeroPad(std::to_string(number), 8);
}

} // namespace core
