/*
 * Loads record 1 of a small text file into the shared FormulaRecord and saves it back merged with
 * what the file holds by then. Load and save each open the file under the same number and close it
 * before returning.
 */
#include "formula_file.h"

#include "core/numbered_files.h"
#include "core/record_merge.h"
#include "core/run_state.h"
#include "core/update_lock.h"
#include "records/formula.h"

namespace core {
namespace {

constexpr int kScratchFile = 1;

bool OpenFormulaFile() {
    OpenDataFile(records::kFormulaFileName, kScratchFile, records::Formula.recordWidth());
    return IsFileOpen(kScratchFile);
}

} // namespace

bool LoadFormulaRecord() {
    FormulaRecord = records::Formula.blankRecord();
    if (!OpenFormulaFile()) return false;
    const bool held = FileLength(kScratchFile) > 0;
    if (held) FormulaRecord = ReadTextRecord(kScratchFile, 1);
    CloseFile(kScratchFile);
    return held;
}

void SaveFormulaRecord(const std::string& loaded, const std::string& edited) {
    // Held until return, so no other holder of the lock can save between the read, the merge and
    // the write.
    UpdateLockHold lock;
    if (!OpenFormulaFile()) return;
    const auto width = static_cast<size_t>(records::Formula.recordWidth());
    std::string record = FileLength(kScratchFile) > 0
                             ? MergeEdits(records::Formula, loaded, edited, ReadTextRecord(kScratchFile, 1))
                             : edited;
    // Merged or taken whole, the text is padded or cut to exactly one record.
    record.resize(width, ' ');
    WriteFileRecord(kScratchFile, 1, record);
    CloseFile(kScratchFile);
    FormulaRecord = std::move(record);
}

} // namespace core
