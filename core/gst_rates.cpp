#include "gst_rates.h"

#include <string>
#include <vector>

#include "formats.h"
#include "numbered_files.h"
#include "records/gst_period.h"
#include "run_state.h"

namespace core {
namespace {

constexpr std::string_view kOpenEnd = "        ";

// (length + 1) / 20 rounded to the nearest whole number, a half to the even one: a last record
// that is more than half there is read, its missing bytes as zero bytes.
long RecordCount(long length) {
    const long recordLength = records::GstPeriod.recordWidth();
    long n = length + 1;
    long count = n / recordLength;
    long rest = n % recordLength;
    if (rest * 2 > recordLength || (rest * 2 == recordLength && count % 2 != 0)) ++count;
    return count;
}

// The periods a GstRatesHeld read, while one lives.
// A hold begun while file 6 was closed holds nothing: the look-ups read the file as without one.
int holds = 0;
bool held = false;
std::vector<std::string> heldPeriods;

// The rate of the period `record` into `rate` when it holds `date`; true when it does.
bool RateOf(const std::string& record, std::string_view date, double& rate) {
    const std::string firstDay = records::GstPeriod.get(record, "FROM");
    const std::string lastDay = records::GstPeriod.get(record, "TO");
    if (firstDay <= date && (lastDay == kOpenEnd || lastDay >= date)) {
        rate = NumericValue(records::GstPeriod.get(record, "RATE")) / 100.0;
        return true;
    }
    return false;
}

// The rate of the first period of the open rates file holding `date`; 0 when none does.
double LookUpRate(std::string_view date) {
    double rate = 0.0;
    if (held) {
        for (const std::string& record : heldPeriods)
            if (RateOf(record, date, rate)) break;
        return rate;
    }
    if (!IsFileOpen(kGstRateFile)) return rate;
    long count = RecordCount(FileLength(kGstRateFile));
    for (long r = 1; r <= count; ++r) {
        if (RateOf(ReadFileRecord(kGstRateFile, r), date, rate)) break;
    }
    return rate;
}

} // namespace

void GetGstRate(std::string_view date) {
    GetGstRate(date, GstFree);
}

void GetGstRate(std::string_view date, int taxIndex) {
    GstRate = GstRateOn(date, taxIndex);
}

double GstRateOn(std::string_view date, int taxIndex) {
    return taxIndex != 0 ? 0.0 : LookUpRate(date);
}

GstRatesHeld::GstRatesHeld() {
    if (holds++ > 0 || !IsFileOpen(kGstRateFile)) return;
    const long count = RecordCount(FileLength(kGstRateFile));
    for (long r = 1; r <= count; ++r)
        heldPeriods.push_back(ReadFileRecord(kGstRateFile, r));
    held = true;
}

GstRatesHeld::~GstRatesHeld() {
    if (--holds > 0) return;
    held = false;
    heldPeriods.clear();
}

void GetGstRateFile(std::string_view date) {
    OpenDataFile("gst.dat", kGstRateFile, records::GstPeriod.recordWidth());
    GstRate = LookUpRate(date);
    CloseFile(kGstRateFile);
}

} // namespace core
