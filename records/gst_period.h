#pragma once
// gst.dat: the GST rate periods, 20-byte records without a deletion flag. A period holds the
// rate as typed (a percentage such as "10"), its first day and its last day (yyyymmdd; 8 blanks
// for a period without end). Records are numbered from 1 in file order.
#include "layout.h"

namespace records {

inline const Layout GstPeriod("gst",
                              {
                                  {"RATE", 'C', 4},
                                  {"FROM", 'C', 8},
                                  {"TO", 'C', 8},
                              },
                              false);

} // namespace records
