#pragma once
// GST rates by date from the rate periods of gst.dat: 20-byte records of the rate text (4),
// the first day (8, yyyymmdd) and the last day (8, or blanks for a period without end).
#include <string_view>

namespace core {

// The rates file stays open under this number for the whole run of the main program.
inline constexpr int kGstRateFile = 6;

// Sets GstRate to the rate (a fraction) of the first period holding `date` (yyyymmdd, compared as
// text), read from the open file 6 at every call; 0 when GstFree is set, when no period holds the
// date, or when the file is empty or not open.
void GetGstRate(std::string_view date);

// GetGstRate for a document of its own tax-code index (0 taxable, any other GST-free) rather than
// GstFree's.
void GetGstRate(std::string_view date, int taxIndex);

// The rate GetGstRate(date, taxIndex) would set, handed back with GstRate left as it is.
double GstRateOn(std::string_view date, int taxIndex);

// While one lives, GetGstRate reads the periods file 6 held when the first of them began instead
// of the file at every call: a run over many documents reads the rates once, as they stood at its
// start.
class GstRatesHeld {
  public:
    GstRatesHeld();
    ~GstRatesHeld();
    GstRatesHeld(const GstRatesHeld&) = delete;
    GstRatesHeld& operator=(const GstRatesHeld&) = delete;
};

// The look-up of the import program, which does not keep the rates file open and has no GST-free
// documents: opens gst.dat as file 6 for the look-up, closes it after, and ignores GstFree.
void GetGstRateFile(std::string_view date);

} // namespace core
