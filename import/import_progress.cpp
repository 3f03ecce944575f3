#include "import_progress.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <ctime>

#include "core/dates.h"
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/update_lock.h"
#include "import/import_file.h"
#include "platform/table/file_io.h"
#include "platform/table/resolve_data_file.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogs.h"

namespace data_import {
namespace {

// A record of the progress file, one line of text: the file's name in capitals (64), its size (16
// digits), its digest (16 hex digits), "C" when the run reached its end or "S" when it stopped or is
// under way, the last line handled (10 digits), the date and time yyyymmddhhmm, CR LF; a blank
// between fields.
constexpr size_t kNameWidth = 64;
constexpr size_t kSizeAt = 65, kDigestAt = 82, kStateAt = 99, kLineAt = 101, kWhenAt = 112;
constexpr size_t kRecordBytes = 128;

std::string RecordName(const std::string& name) {
    return core::PadRight(core::UpperCase(name), static_cast<int>(kNameWidth));
}

std::string Field(const std::string& record, size_t at, size_t length) {
    return record.substr(at, length);
}

std::string Now() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char time[8];
    std::snprintf(time, sizeof time, "%02d%02d", local.tm_hour, local.tm_min);
    return core::SystemDate() + time;
}

int OpenProgressFile(int flags) {
    return table::Io().open(table::ResolveDataFile(core::DataFolder, RunProgress::kFileName).c_str(),
                            flags | O_CLOEXEC, 0666);
}

// The whole progress file; empty when it is not there.
std::string ReadAll(int fd) {
    struct stat st;
    if (fd < 0 || table::Io().fstat(fd, &st) != 0 || st.st_size <= 0) return {};
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    const ssize_t got = table::ReadUpTo(fd, bytes.data(), bytes.size(), 0);
    bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return bytes;
}

// The offset of the record of `name` in `bytes`, or -1.
long long RecordOf(const std::string& bytes, const std::string& name) {
    const std::string key = RecordName(name);
    for (size_t at = 0; at + kRecordBytes <= bytes.size(); at += kRecordBytes)
        if (bytes.compare(at, kNameWidth, key) == 0) return static_cast<long long>(at);
    return -1;
}

} // namespace

std::optional<EarlierRun> FindEarlierRun(const FileIdentity& file) {
    core::LockUpdates();
    if (!core::IsFileOpen(core::kUpdateLockFile)) return std::nullopt; // the program is ending
    const int fd = OpenProgressFile(O_RDONLY);
    const std::string bytes = ReadAll(fd);
    if (fd >= 0) table::Io().close(fd);
    core::CloseFile(core::kUpdateLockFile);

    const long long at = RecordOf(bytes, file.name);
    if (at < 0) return std::nullopt;
    const std::string record = bytes.substr(static_cast<size_t>(at), kRecordBytes);
    char identity[40];
    std::snprintf(identity, sizeof identity, "%016llu %016llx", file.size, file.digest);
    EarlierRun earlier;
    earlier.sameFile = Field(record, kSizeAt, 33) == identity;
    earlier.complete = record[kStateAt] == 'C';
    earlier.lastLine = std::atol(Field(record, kLineAt, 10).c_str());
    const std::string when = Field(record, kWhenAt, 12);
    earlier.when =
        core::DateToDisplay(when.substr(0, 8)) + " " + when.substr(8, 2) + ":" + when.substr(10, 2);
    if (earlier.complete && !earlier.sameFile) return std::nullopt;
    return earlier;
}

EarlierRunChoice AskWithMessageBox(const std::string& name, const EarlierRun& earlier) {
    // Asked once the run has begun under the hourglass: the arrow while the question is open.
    ui::SetMousePointer(ui::vbDefault);
    struct Hourglass {
        ~Hourglass() { ui::SetMousePointer(ui::vbHourglass); }
    } hourglassAfter;
    const std::string line = std::to_string(earlier.lastLine);
    if (earlier.sameFile && !earlier.complete) {
        const int answer = ui::MsgBox(
            "The last import of " + name + " stopped after line " + line + " on " + earlier.when +
                ". Go on after line " + line +
                "?\n\nYes: go on with the lines not yet imported.\n"
                "No: start again from the first line (the lines already imported are applied again).\n"
                "Cancel: import nothing.",
            ui::vbYesNoCancel + ui::vbQuestion);
        return answer == ui::vbYes  ? EarlierRunChoice::GoOn
               : answer == ui::vbNo ? EarlierRunChoice::StartAgain
                                    : EarlierRunChoice::Cancel;
    }
    const std::string question =
        earlier.sameFile
            ? name + " was imported in full on " + earlier.when +
                  ". Import it again, applying every line a second time?"
            : "The last import of " + name + " stopped after line " + line + " on " + earlier.when +
                  ", and the file has changed since. Import this file from its first line?";
    return ui::MsgBox(question, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2) == ui::vbYes
               ? EarlierRunChoice::StartAgain
               : EarlierRunChoice::Cancel;
}

long StartAfter(const FileIdentity& file, const AskAboutEarlierRun& ask) {
    if (!ask) return 0;
    const auto earlier = FindEarlierRun(file);
    if (!earlier) return 0;
    switch (ask(file.name, *earlier)) {
    case EarlierRunChoice::GoOn:
        return earlier->sameFile && !earlier->complete ? earlier->lastLine : 0;
    case EarlierRunChoice::StartAgain:
        return 0;
    case EarlierRunChoice::Cancel:
        break;
    }
    return -1;
}

RunProgress::~RunProgress() {
    Release();
    if (fd_ >= 0) table::Io().close(fd_);
}

bool RunProgress::Open(const FileIdentity& file, long startAfter) {
    file_ = file;
    at_ = -1;
    written_ = holdStart_ = startAfter;
    fd_ = OpenProgressFile(O_RDWR | O_CREAT);
    return fd_ >= 0;
}

bool RunProgress::Take() {
    if (hold_.Take()) holdStart_ = written_;
    return hold_.Held();
}

bool RunProgress::Done(long lastLine, bool complete) {
    if (Write(lastLine, complete)) {
        written_ = lastLine;
        return true;
    }
    Undo();
    return false;
}

void RunProgress::Undo() {
    if (!hold_.Held()) return;
    core::EndUpdate(false);
    hold_.Release();
    written_ = holdStart_;
}

bool RunProgress::Write(long lastLine, bool complete) {
    if (fd_ < 0) return false;
    if (at_ < 0) {
        // Under the update lock: no other desk adds a record meanwhile. A record once placed stays.
        const std::string bytes = ReadAll(fd_);
        at_ = RecordOf(bytes, file_.name);
        if (at_ < 0) at_ = static_cast<long long>(bytes.size() / kRecordBytes * kRecordBytes);
    }
    char record[kRecordBytes + 1];
    std::snprintf(record, sizeof record, "%s %016llu %016llx %c %010ld %s  \r\n",
                  RecordName(file_.name).c_str(), file_.size, file_.digest, complete ? 'C' : 'S', lastLine,
                  Now().c_str());
    return table::WriteAt(fd_, record, kRecordBytes, static_cast<off_t>(at_));
}

std::string OpenRunFiles(const FileIdentity& file, long startAfter, LeftOutLines& leftOut, RunProgress& progress) {
    if (std::string unwritable = leftOut.Open(file.name, startAfter > 0); !unwritable.empty()) return unwritable;
    return progress.Open(file, startAfter) ? "" : RunProgress::kFileName;
}

} // namespace data_import
