#include "ledger_carry.h"

#include <cerrno>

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
constexpr const char* kFiguresFileName = "Purgebas.dat";
constexpr int kFileNumber = 1;
constexpr size_t kCodeWidth = 4;
constexpr size_t kMonthWidth = 6;
constexpr size_t kAmountWidth = records::kGenledCellWidth;
constexpr size_t kRecordWidth = kCodeWidth + kMonthWidth + kAmountWidth + 2;
constexpr size_t kDayWidth = 8;
constexpr size_t kFigureRecordWidth = 1 + kDayWidth + kAmountWidth + 2;

std::string FilePath(const char* name) {
    return table::ResolveDataFile(DataFolder, name);
}

// The file's bytes; empty when there is no file (`kept` false). Read without a file number, so
// that a report with its own files open can read it too. A file that is no plain file of ours (a
// link, a directory, one beyond any length we write) is refused by the read and counts as none.
std::string FileBytes(const char* name, bool* kept = nullptr) {
    std::string bytes;
    const bool there = table::ReadWholeFile(FilePath(name), bytes) == table::WholeFile::Read;
    if (kept) *kept = there;
    if (!there) bytes.clear();
    return bytes;
}

// Every record the file held stays in it, so the file never shrinks and is written in one go.
void WriteWhole(const char* name, const std::string& bytes) {
    if (!OpenRandomFile(kFileNumber, FilePath(name), static_cast<int>(bytes.size()))) {
        const int error = errno; // before the path is resolved again
        EndAfterFailure(std::string("Could Not Open ") + name + FileFailureCause(FilePath(name), error));
        return;
    }
    WriteFileRecord(kFileNumber, 1, bytes);
    CloseFile(kFileNumber);
}

} // namespace

void LedgerCarry::Add(std::string_view code, std::string_view date, double amount) {
    std::string month(date.substr(0, kMonthWidth));
    month.resize(kMonthWidth, ' ');
    amounts_[{PadRight(std::string(code), kCodeWidth), month}] += amount;
}

LedgerCarry ReadLedgerCarry() {
    LedgerCarry carry;
    const std::string bytes = FileBytes(kFileName);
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
    std::string bytes;
    for (const auto& [key, amount] : carry.Amounts())
        bytes += key.first + key.second + FormatMoney(amount, static_cast<int>(kAmountWidth)) + "\r\n";
    WriteWhole(kFileName, bytes);
}

void PurgedFigures::Add(Figure figure, std::string_view date, double amount) {
    std::string day(date.substr(0, kDayWidth));
    day.resize(kDayWidth, ' ');
    amounts_[{static_cast<char>(figure), day}] += amount;
}

double PurgedFigures::Total(Figure figure, std::string_view from, std::string_view to) const {
    double total = 0;
    for (auto it = amounts_.lower_bound({static_cast<char>(figure), std::string(from)});
         it != amounts_.end() && it->first.first == figure && it->first.second <= to; ++it)
        total += it->second;
    return total;
}

PurgedFigures ReadPurgedFigures(bool* kept) {
    PurgedFigures figures;
    const std::string bytes = FileBytes(kFiguresFileName, kept);
    for (size_t at = 0; at + kFigureRecordWidth <= bytes.size(); at += kFigureRecordWidth) {
        const std::string_view record = std::string_view(bytes).substr(at, kFigureRecordWidth);
        figures.Add(static_cast<PurgedFigures::Figure>(record[0]), record.substr(1, kDayWidth),
                    NumericValue(record.substr(1 + kDayWidth, kAmountWidth)));
    }
    return figures;
}

void AddToPurgedFigures(const PurgedFigures& more) {
    if (more.Empty()) return;
    PurgedFigures figures = ReadPurgedFigures();
    for (const auto& [key, amount] : more.Amounts())
        figures.Add(static_cast<PurgedFigures::Figure>(key.first), key.second, amount);
    std::string bytes;
    for (const auto& [key, amount] : figures.Amounts())
        bytes += key.first + key.second + FormatMoney(amount, static_cast<int>(kAmountWidth)) + "\r\n";
    WriteWhole(kFiguresFileName, bytes);
}

} // namespace core
