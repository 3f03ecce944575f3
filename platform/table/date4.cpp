/*
 * Converts dates of eight digits (year, month, day) to Julian day numbers and back. A date that
 * cannot be read becomes 0, and 0 or less becomes eight blanks, so a blank date comes back blank.
 */
#include "date4.h"

#include <cstdio>

namespace table {
namespace {

bool ReadDigits(std::string_view s, int& out) {
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

} // namespace

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

long date4long(std::string_view d) {
    int y = 0, m = 0, day = 0;
    if (d.size() < 8 || !ReadDigits(d.substr(0, 4), y) || !ReadDigits(d.substr(4, 2), m) ||
        !ReadDigits(d.substr(6, 2), day))
        return 0;
    // DaysInMonth gives 0 for a month outside 1 to 12, so no day passes there.
    if (y < 1 || day < 1 || day > DaysInMonth(y, m)) return 0;
    // Fliegel and Van Flandern's Gregorian-to-JDN formula.
    long a = (14 - m) / 12;
    // The year is counted from March, so the leap day falls at its end: 20000101 gives a = 1, yy =
    // 6799, mm = 10 and the day number 2451545.
    long yy = y + 4800 - a;
    long mm = m + 12 * a - 3;
    return day + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

std::string date4assign(long n) {
    if (n <= 0) return std::string(8, ' ');
    long a = n + 32044;
    long b = (4 * a + 3) / 146097;
    long c = a - 146097 * b / 4;
    long d = (4 * c + 3) / 1461;
    long e = c - 1461 * d / 4;
    long m = (5 * e + 2) / 153;
    long day = e - (153 * m + 2) / 5 + 1;
    // m counts from March as 0, so 10 and 11 are January and February, and the year below moves on
    // by one.
    long month = m + 3 - 12 * (m / 10);
    long year = 100 * b + d - 4800 + m / 10;
    if (year < 1 || year > 9999) return std::string(8, ' ');
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04ld%02ld%02ld", year, month, day);
    return buf;
}

bool date4isLeap(std::string_view d) {
    int y = 0;
    if (d.size() < 4 || !ReadDigits(d.substr(0, 4), y)) return false;
    return IsLeapYear(y);
}

} // namespace table
