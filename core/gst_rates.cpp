#include "gst_rates.h"

#include <string>

#include "formats.h"
#include "numbered_files.h"
#include "run_state.h"

namespace core {
namespace {

constexpr int kRecordLength = 20;
constexpr std::string_view kOpenEnd = "        ";

// (length + 1) / 20 rounded to the nearest whole number, a half to the even one: a last record
// that is more than half there is read, its missing bytes as zero bytes.
long RecordCount(long length) {
    long n = length + 1;
    long count = n / kRecordLength;
    long rest = n % kRecordLength;
    if (rest * 2 > kRecordLength || (rest * 2 == kRecordLength && count % 2 != 0)) ++count;
    return count;
}

// The first period of the open rates file holding `date`, into GstRate.
void LookUpRate(std::string_view date) {
    if (!IsFileOpen(kGstRateFile)) return;
    long count = RecordCount(FileLength(kGstRateFile));
    for (long r = 1; r <= count; ++r) {
        std::string record = ReadFileRecord(kGstRateFile, r);
        std::string_view rec(record);
        std::string_view firstDay = rec.substr(4, 8);
        std::string_view lastDay = rec.substr(12, 8);
        if (firstDay <= date && (lastDay == kOpenEnd || lastDay >= date)) {
            GstRate = NumericValue(rec.substr(0, 4)) / 100.0;
            return;
        }
    }
}

} // namespace

void GetGstRate(std::string_view date) {
    GstRate = 0.0;
    if (GstFree != 0) return;
    LookUpRate(date);
}

void GetGstRateFile(std::string_view date) {
    GstRate = 0.0;
    OpenDataFile("gst.dat", kGstRateFile, kRecordLength);
    LookUpRate(date);
    CloseFile(kGstRateFile);
}

} // namespace core
