#include "ledger_carry.h"

#include "formats.h"
#include "numbered_files.h"
#include "platform/table/folder_files.h"
#include "platform/table/resolve_data_file.h"
#include "records/genled.h"
#include "run_failures.h"
#include "run_state.h"

namespace core {
namespace {

constexpr const char* kFileName = "Ledcarry.dat";
constexpr int kFileNumber = 1;
constexpr size_t kCodeWidth = 4;
constexpr size_t kMonthWidth = 6;
constexpr size_t kAmountWidth = records::kGenledCellWidth;
constexpr size_t kRecordWidth = kCodeWidth + kMonthWidth + kAmountWidth + 2;

std::string FilePath() {
    return table::ResolveDataFile(DataFolder, kFileName);
}

// The file's bytes; empty when there is no file. Read without a file number, so that a report
// with its own files open can read it too.
std::string FileBytes() {
    std::string bytes;
    table::ReadWholeFile(FilePath(), bytes);
    return bytes;
}

} // namespace

void LedgerCarry::Add(std::string_view code, std::string_view date, double amount) {
    std::string month(date.substr(0, kMonthWidth));
    month.resize(kMonthWidth, ' ');
    amounts_[{PadRight(std::string(code), kCodeWidth), month}] += amount;
}

std::map<std::string, double> LedgerCarry::AccountTotals(std::string_view fromMonth,
                                                         std::string_view toMonth) const {
    std::map<std::string, double> totals;
    for (const auto& [key, amount] : amounts_)
        if (key.second >= fromMonth && key.second <= toMonth) totals[key.first] += amount;
    for (auto it = totals.begin(); it != totals.end();)
        it = RoundCents(it->second) == 0 ? totals.erase(it) : std::next(it);
    return totals;
}

LedgerCarry ReadLedgerCarry() {
    LedgerCarry carry;
    const std::string bytes = FileBytes();
    for (size_t at = 0; at + kRecordWidth <= bytes.size(); at += kRecordWidth) {
        const std::string_view record = std::string_view(bytes).substr(at, kRecordWidth);
        carry.Add(record.substr(0, kCodeWidth), record.substr(kCodeWidth, kMonthWidth),
                  NumericValue(record.substr(kCodeWidth + kMonthWidth, kAmountWidth)));
    }
    return carry;
}

void AddToLedgerCarry(const LedgerCarry& more) {
    if (more.Empty()) return;
    LedgerCarry carry = ReadLedgerCarry();
    for (const auto& [key, amount] : more.Amounts())
        carry.Add(key.first, key.second, amount);
    // Every month the file held stays in it, so the file never shrinks and is written in one go.
    std::string bytes;
    for (const auto& [key, amount] : carry.Amounts())
        bytes += key.first + key.second + FormatMoney(amount, static_cast<int>(kAmountWidth)) + "\r\n";
    if (!OpenRandomFile(kFileNumber, FilePath(), static_cast<int>(bytes.size()))) {
        EndAfterFailure(std::string("Could Not Open ") + kFileName);
        return;
    }
    WriteFileRecord(kFileNumber, 1, bytes);
    CloseFile(kFileNumber);
}

} // namespace core
