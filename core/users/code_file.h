#pragma once
// code.txt, the supervisor password of one computer, kept in the program folder. Line 1 holds the
// stored form of the password (stored_password.h), then the character 255 as its end mark, then
// CR LF; nothing after the end mark is read. The supervisor's login reads it, its new-password
// form and mkdata write it.
#include <string>
#include <string_view>

namespace core {

inline constexpr char kCodeFileName[] = "code.txt";

struct CodeFileCheck {
    bool accepted = false;
    // Non-zero when the file exists but could not be read (the system's error number).
    int errorNumber = 0;
};

// Whether `typed` (compared exactly) is the password kept in code.txt of `programFolder` (a prefix
// ending in "/", the name matched whatever its letter case). A missing or empty file, a line
// without the end mark, or a first line holding no stored form accepts nothing.
CodeFileCheck CheckCodeFile(const std::string& programFolder, std::string_view typed);

// The whole file for `password`: its stored form, the character 255, CR LF.
std::string CodeFileText(std::string_view password);

// Writes code.txt for `password` into `programFolder` through a temporary file renamed into
// place, so that a failed write leaves the old file as it was. False, with the reason in `error`,
// when it could not be written.
bool WriteCodeFile(const std::string& programFolder, std::string_view password, std::string& error);

} // namespace core
