/*
 * Keeps ledger amounts by account code and month in a text file of fixed-width records, each ended
 * by a carriage return and line feed. Adding to the file reads all of it into a LedgerCarry, sums
 * the new amounts into the matching cells and writes the whole set back. Reading and writing share
 * one file number, so the read closes it before the write opens it.
 */
#include "ledger_carry.h"

#include <filesystem>
#include <system_error>

#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/run_failures.h"
#include "core/run_state.h"
#include "platform/table/resolve_data_file.h"
#include "records/genled.h"

namespace supervisor {
namespace {

constexpr const char* kFileName = "Ledcarry.dat";
constexpr int kFileNumber = 1;
constexpr size_t kCodeWidth = 4;
constexpr size_t kMonthWidth = 6;
constexpr size_t kAmountWidth = records::kGenledCellWidth;
// The last 2 are the line end, which the write adds and the read steps over.
constexpr size_t kRecordWidth = kCodeWidth + kMonthWidth + kAmountWidth + 2;

std::string FilePath() {
    return table::ResolveDataFile(core::DataFolder, kFileName);
}

// The file's bytes, read in one call; empty when there is no file.
std::string FileBytes() {
    const std::string path = FilePath();
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size == 0) return {};
    // The record length is the file's size, so record 1 is the whole file.
    if (!core::OpenRandomFile(kFileNumber, path, static_cast<int>(size))) return {};
    std::string bytes = core::ReadTextRecord(kFileNumber, 1);
    core::CloseFile(kFileNumber);
    return bytes;
}

} // namespace

// Only the first six characters of the date count: "20240315" and "202403" fall in the same cell,
// and amounts for the same cell add up. A shorter date is filled with blanks, which keeps the
// record width fixed.
void LedgerCarry::Add(std::string_view code, std::string_view date, double amount) {
    std::string month(date.substr(0, kMonthWidth));
    month.resize(kMonthWidth, ' ');
    amounts_[{core::PadRight(std::string(code), kCodeWidth), month}] += amount;
}

LedgerCarry ReadLedgerCarry() {
    LedgerCarry carry;
    const std::string bytes = FileBytes();
    // An incomplete record at the end is left out.
    for (size_t at = 0; at + kRecordWidth <= bytes.size(); at += kRecordWidth) {
        const std::string_view record = std::string_view(bytes).substr(at, kRecordWidth);
        carry.Add(record.substr(0, kCodeWidth), record.substr(kCodeWidth, kMonthWidth),
                  core::NumericValue(record.substr(kCodeWidth + kMonthWidth, kAmountWidth)));
    }
    return carry;
}

void AddToLedgerCarry(const LedgerCarry& more) {
    // With nothing to add, the file is neither created nor rewritten.
    if (more.Empty()) return;
    LedgerCarry carry = ReadLedgerCarry();
    for (const auto& [key, amount] : more.Amounts())
        carry.Add(key.first, key.second, amount);
    // Every month the file held stays in it, so the file never shrinks and is written in one go.
    std::string bytes;
    for (const auto& [key, amount] : carry.Amounts())
        bytes += key.first + key.second + core::FormatMoney(amount, static_cast<int>(kAmountWidth)) + "\r\n";
    if (!core::OpenRandomFile(kFileNumber, FilePath(), static_cast<int>(bytes.size()))) {
        core::EndAfterFailure(std::string("Could Not Open ") + kFileName);
        return;
    }
    core::WriteFileRecord(kFileNumber, 1, bytes);
    core::CloseFile(kFileNumber);
}

} // namespace supervisor
