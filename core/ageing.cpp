/*
 * Keeps the four age buckets inside MasterRecord, which callers must have loaded with the party
 * concerned. UpdateAgeing picks a bucket from the date, lets AgeBuckets change the text in
 * MasterRecord, then writes that over the stored record. AgeBuckets alone writes no table.
 */
#include "ageing.h"

#include <array>
#include <cstdint>
#include <string>

#include "formats.h"
#include "platform/table/table.h"
#include "run_failures.h"
#include "run_state.h"
#include "table_access.h"

namespace core {
namespace {

constexpr int kBucketWidth = 10;
constexpr int kMasterSlot = 1;
constexpr size_t kCodePosition = 2;
constexpr size_t kCodeWidth = 6;

// Each negative bucket from the oldest to the 30-day one moves into the next newer one.
void MoveCreditsNewer(std::array<double, 4>& b) {
    // Oldest first, so one pass can carry a credit all the way: 100, 50, 0, -200 becomes -50, 0,
    // 0, 0.
    for (int k = 3; k >= 1; --k) {
        if (b[static_cast<size_t>(k)] < 0) {
            b[static_cast<size_t>(k - 1)] += b[static_cast<size_t>(k)];
            b[static_cast<size_t>(k)] = 0;
        }
    }
}

std::int32_t MonthIndexOf(std::string_view date) {
    auto number = [&](size_t from, size_t count) {
        return from + count <= date.size() ? ParseInt(date.substr(from, count)) : 0;
    };
    // Months counted across years: 202401 gives 24289 and 202312 gives 24288, one month apart.
    return number(0, 4) * 12 + number(4, 2);
}

} // namespace

double AccountBalance(std::string_view record, const Party& party) {
    double balance = 0;
    for (int position : party.buckets)
        balance += FieldVal10(record, position);
    return balance;
}

void AgeBuckets(double amount, int bucket, const Party& party) {
    // The bucket indexes a four-element array below.
    if (bucket < 0 || bucket > 3) ProgrammingError("age bucket " + std::to_string(bucket));
    const auto& positions = party.buckets;
    // A master record shorter than its buckets (never loaded) gets them as blanks.
    size_t end = static_cast<size_t>(positions.back() - 1 + kBucketWidth);
    if (MasterRecord.size() < end) MasterRecord.resize(end, ' ');

    std::array<double, 4> b{};
    bool anyNegative = false;
    for (size_t i = 0; i < 4; ++i) {
        b[i] = FieldVal10(MasterRecord, positions[i]);
        anyNegative = anyNegative || b[i] < 0;
    }
    b[static_cast<size_t>(bucket)] += amount;
    if (amount < 0 || anyNegative) {
        MoveCreditsNewer(b);
        // A credit left in current goes round to the oldest debt: -80, 30, 0, 60 becomes 0, 30, 0,
        // -20 and then 0, 10, 0, 0. The sum stays 10.
        if (b[0] < 0) {
            b[3] += b[0];
            b[0] = 0;
            MoveCreditsNewer(b);
        }
    }
    for (size_t i = 0; i < 4; ++i)
        MasterRecord.replace(static_cast<size_t>(positions[i] - 1), kBucketWidth,
                             FormatMoney(b[i], kBucketWidth));
}

void UpdateAgeing(double amount, std::string_view date, const Party& party) {
    std::int32_t monthsBack = MonthIndexOf(Today) - MonthIndexOf(date);
    // A date in a later month gives a negative count and also lands in bucket 3.
    int bucket = monthsBack >= 0 && monthsBack <= 2 ? static_cast<int>(monthsBack) : 3;
    AgeBuckets(amount, bucket, party);

    if (FindRecord(MasterRecord.substr(kCodePosition - 1, kCodeWidth), kMasterSlot) != 0) return;
    // Copied after the search, since FindRecord puts the record it finds in RecordBuffer.
    RecordBuffer = MasterRecord;
    WriteRecord(kMasterSlot, table::d4recNoLow(DataHandles[kMasterSlot]));
}

} // namespace core
