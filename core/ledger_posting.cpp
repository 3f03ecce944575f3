#include "ledger_posting.h"

#include <string>

#include "formats.h"
#include "platform/table/table.h"
#include "records/genled.h"
#include "run_state.h"
#include "table_access.h"

namespace core {
namespace {

using records::GenledBlockPosition;
using records::GenledCellPosition;
using records::kGenledCellWidth;

constexpr int kCellsPerBlock = 12;
constexpr int kBlockWidth = kCellsPerBlock * kGenledCellWidth;
constexpr int kCodePosition = 2;
constexpr int kCodeWidth = 4;
constexpr int kRolloverSlot = 1;
constexpr int kRolloverTagSlot = 1;
constexpr int kJuly = 7;

double CellValue(const std::string& record, int position) {
    return NumericValue(std::string_view(record).substr(static_cast<size_t>(position - 1), kGenledCellWidth));
}

void SetCell(std::string& record, int position, std::string_view text) {
    record.replace(static_cast<size_t>(position - 1), kGenledCellWidth, text);
}

std::string CodeOf(const std::string& record) {
    return record.substr(kCodePosition - 1, kCodeWidth);
}

// Finds `code` on the slot and leaves its record in RecordBuffer. A code that only begins a stored
// code is no match: the carries must never land on another account.
bool FindAccount(std::string_view code, int slot) {
    if (FindRecord(code, slot) != 0) return false;
    return CodeOf(RecordBuffer) == code;
}

// Adds `amount` to the cell at `position` of the account in RecordBuffer and rewrites it. False
// when the write ended the program.
bool AddToCell(int slot, int position, double amount) {
    RecordBuffer.resize(static_cast<size_t>(records::Genled.recordWidth()), ' ');
    SetCell(RecordBuffer, position,
            FormatMoney(CellValue(RecordBuffer, position) + amount, kGenledCellWidth));
    WriteRecord(slot, table::d4recNoLow(DataHandles[static_cast<size_t>(slot)]));
    return DataHandles[static_cast<size_t>(slot)] != nullptr;
}

// Finds the account and adds to its cell; a missing account is passed over.
bool AddToAccount(std::string_view code, int slot, int position, double amount) {
    if (!FindAccount(code, slot)) return true;
    return AddToCell(slot, position, amount);
}

int MonthOf(std::string_view date) {
    if (date.size() < 6) return 0;
    int month = 0;
    for (char c : date.substr(4, 2)) {
        if (c < '0' || c > '9') return 0;
        month = month * 10 + (c - '0');
    }
    return month;
}

enum class Nature { Credit, Debit, Neither };

Nature NatureOf(std::string_view code) {
    const int n = ParseInt(code);
    if ((n >= 1000 && n <= 1999) || (n >= 3000 && n <= 4999)) return Nature::Credit;
    if ((n >= 2000 && n <= 2999) || n > 5000) return Nature::Debit;
    return Nature::Neither;
}

} // namespace

bool CreditNatureAccount(std::string_view code) {
    return (code >= "1000" && code <= "1999") || (code >= "3000" && code <= "4999");
}

double AccountSign(std::string_view code) {
    return CreditNatureAccount(code) ? -1 : 1;
}

std::pair<int, int> PostingSigns(std::string_view code1, std::string_view code2, std::string_view flag) {
    const bool add = flag == "T";
    int s1 = 1;
    bool credited = true;
    switch (NatureOf(code1)) {
    case Nature::Credit:
        s1 = add ? 1 : -1;
        credited = add;
        break;
    case Nature::Debit:
        s1 = add ? 1 : -1;
        credited = !add;
        break;
    case Nature::Neither:
        break;
    }
    int s2 = 1;
    switch (NatureOf(code2)) {
    case Nature::Credit:
        s2 = credited ? -1 : 1;
        break;
    case Nature::Debit:
        s2 = credited ? 1 : -1;
        break;
    case Nature::Neither:
        break;
    }
    return {s1, s2};
}

void PostToLedger(std::string_view code, std::string_view date, int slot, double unrounded) {
    // A document's amount is posted in cents, as it stands on the document: a fraction of a cent
    // must not round one way or the other by what the cell already holds.
    const double amount = RoundCents(unrounded);
    int month = MonthOf(date);
    // Any other month would put the amount outside the year's twelve cells.
    if (month < 1 || month > 12) return;
    if (code.size() != kCodeWidth || !FindAccount(code, slot)) return;

    int block = 1;
    if (date < std::string_view(PrevFinYearStart))
        block = 3;
    else if (date < std::string_view(FinYearStart))
        block = 2;

    double running = amount;
    bool accountInBuffer = true; // false after a carry account was not found
    for (;;) {
        if (accountInBuffer && !AddToCell(slot, GenledCellPosition(block, month), running)) return;
        if (block == 1) return;
        int newer = block - 1;
        if (code == "4910") {
            if (!AddToAccount("4910", slot, GenledCellPosition(newer, kJuly), amount)) return;
            if (!AddToAccount("5010", slot, GenledCellPosition(newer, kJuly), amount)) return;
        }
        if (code > "4999") running = -amount;
        if (code > "3999") accountInBuffer = FindAccount("1020", slot);
        block = newer;
        // A newer year holds an older one's figures as its opening, in July, where its roll-over
        // and the ledger rebuild put them: a balance sheet of any month of it takes them in.
        month = kJuly;
    }
}

void PostStandardPairs(double amount1, double amount2, double amount3, std::string_view date, int slot) {
    const struct {
        double amount;
        const char* first;
        const char* second;
    } pairs[] = {{amount1, "4010", "2140"}, {amount2, "6510", "3120"}, {amount3, "2160", "4910"}};
    for (const auto& p : pairs) {
        if (p.amount == 0) continue;
        PostToLedger(p.first, date, slot, p.amount);
        PostToLedger(p.second, date, slot, p.amount);
    }
}

void YearEndRollover() {
    OpenTable("genled", kRolloverSlot, "CODE", kRolloverTagSlot);
    table::Data4* genled = DataHandles[kRolloverSlot];
    if (!genled) return;

    const int width = records::Genled.recordWidth();
    const auto block1 = static_cast<size_t>(GenledBlockPosition(1) - 1);
    const auto block2 = static_cast<size_t>(GenledBlockPosition(2) - 1);
    const auto block3 = static_cast<size_t>(GenledBlockPosition(3) - 1);
    const int july = GenledCellPosition(1, 7);
    double closingStock = 0; // 4910's total, the opening of 5010

    // The year's profit: income less costs and expenses over the year just ended, carried into
    // 1020 as the ledger rebuild carries it, so that the rolled ledger and a rebuilt one agree.
    double profit = 0;
    for (int rc = table::d4top(genled); rc == 0; rc = table::d4skip(genled, 1)) {
        std::string record = GetRecord(kRolloverSlot);
        record.resize(static_cast<size_t>(width), ' ');
        const std::string code = CodeOf(record);
        if (code < "4000") continue;
        double yearTotal = 0;
        for (int m = 1; m <= 12; ++m)
            yearTotal += CellValue(record, GenledCellPosition(1, m));
        profit += code <= "4999" ? yearTotal : -yearTotal;
    }

    for (int rc = table::d4top(genled); rc == 0; rc = table::d4skip(genled, 1)) {
        std::string old = GetRecord(kRolloverSlot);
        old.resize(static_cast<size_t>(width), ' ');
        RecordBuffer = old;
        RecordBuffer.replace(block3, kBlockWidth, old, block2, kBlockWidth);
        RecordBuffer.replace(block2, kBlockWidth, old, block1, kBlockWidth);
        RecordBuffer.replace(block1, kBlockWidth, kBlockWidth, ' ');

        double yearTotal = 0;
        for (int m = 1; m <= 12; ++m)
            yearTotal += CellValue(RecordBuffer, GenledCellPosition(2, m));
        std::string code = CodeOf(RecordBuffer);
        if ((code >= "0000" && code <= "3999") || code == "4910")
            SetCell(RecordBuffer, july, FormatMoney(yearTotal, kGenledCellWidth));
        if (code == "4910") closingStock = yearTotal;
        if (code == "5010") SetCell(RecordBuffer, july, FormatMoney(closingStock, kGenledCellWidth));
        if (code == "1020") SetCell(RecordBuffer, july, FormatMoney(yearTotal + profit, kGenledCellWidth));

        WriteRecord(kRolloverSlot, table::d4recNoLow(genled));
        if (!DataHandles[kRolloverSlot]) return;
    }
    table::d4close(genled);
    DataHandles[kRolloverSlot] = nullptr;
    IndexHandles[kRolloverSlot] = nullptr;
    TagHandles[kRolloverTagSlot] = nullptr;
}

} // namespace core
