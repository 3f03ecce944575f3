#include "report_settings.h"

#include "formats.h"
#include "numbered_files.h"

namespace core {
namespace {
constexpr int kSettingsFile = 3;
} // namespace

std::string ReadReportSettings(long recordNo) {
    OpenDataFile("config2", kSettingsFile, kReportSettingsLength);
    if (!IsFileOpen(kSettingsFile)) return std::string(kReportSettingsLength, ' ');
    std::string record = ReadTextRecord(kSettingsFile, recordNo);
    CloseFile(kSettingsFile);
    return PadRight(record, kReportSettingsLength);
}

void WriteReportSettings(long recordNo, std::string_view settings) {
    OpenDataFile("config2", kSettingsFile, kReportSettingsLength);
    if (!IsFileOpen(kSettingsFile)) return;
    WriteFileRecord(kSettingsFile, recordNo, PadRight(settings, kReportSettingsLength));
    CloseFile(kSettingsFile);
}

} // namespace core
