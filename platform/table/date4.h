#pragma once
// Day numbers of yyyymmdd dates: Julian Day Numbers (2000-01-01 is 2451545), the xBase
// convention, so that day numbers already stored in files keep their meaning.
#include <string>
#include <string_view>

namespace table {

// Day number of an 8-character yyyymmdd date; 0 for a blank, short or impossible date.
long date4long(std::string_view yyyymmdd);

// The yyyymmdd date of a day number; 8 blanks for 0 or less.
std::string date4assign(long dayNumber);

// Whether the year of a yyyymmdd date (or a bare year) is a Gregorian leap year.
bool date4isLeap(std::string_view yyyymmdd);
bool IsLeapYear(int year);

// Days in `month` of `year` (Gregorian); 0 for a month outside 1..12.
int DaysInMonth(int year, int month);

} // namespace table
