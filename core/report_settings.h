#pragma once
// config2.dat: one 128-character record per report form keeping the options used last, so that
// the form comes back as the user left it.
#include <string>
#include <string_view>

namespace core {

inline constexpr int kReportSettingsLength = 128;

// Record `recordNo` (from 1) of config2.dat, exactly 128 characters; bytes the file lacks read as
// blanks. Uses file number 3 for the moment of the read.
std::string ReadReportSettings(long recordNo);

// Writes `settings` (blank-padded or cut to 128) as record `recordNo`; the file grows as needed,
// with blank records before it. Takes the update lock for the write: the caller holds none.
void WriteReportSettings(long recordNo, std::string_view settings);

// A text box as a settings record keeps it: up to its first zero byte (records built in zero
// bytes), without trailing blanks.
std::string StoredSettingText(std::string_view field);

} // namespace core
