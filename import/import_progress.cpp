#include "import_progress.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>
#include <tuple>
#include <vector>

#include "core/dates.h"
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/run_failures.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/update_lock.h"
#include "import/import_file.h"
#include "platform/table/file_io.h"
#include "platform/table/folder_files.h"
#include "platform/table/resolve_data_file.h"

namespace data_import {
namespace {

// A record of the progress file is one line of text of kRecordBytes, ended by CR LF; its first field
// is a name in capitals (64). An import file's record then holds, a blank before each: its size (16
// digits), digest (16 hex digits), "C" when the run reached its end or "S" when it stopped or is
// under way, the last line handled (10 digits), the date and time yyyymmddhhmm, the option (2
// digits, 00 for web quotes), the mode (R, A or N), the run's stamp (16 hex digits), the five
// counts (10 digits each), and the not-found lists as the run left them with that line: the size
// (16 digits) and digest (16 hex digits) of NotFound.txt, then of its reasons file (blanks in a
// record written before they were kept). The record of the not-found lists, named kListsName, holds the stamp
// of the run whose lines they hold, its import file's name (64) and when it emptied them, then the desk (64),
// import file (64) and start of the import that has them now. An older build wrote records of 128 bytes that
// end after the date and time; they are read as they stand and written again in this layout at the first
// write.
constexpr size_t kNameWidth = 64;
constexpr size_t kSizeAt = 65, kDigestAt = 82, kStateAt = 99, kLineAt = 101, kWhenAt = 112, kOptionAt = 125,
                 kModeAt = 128, kStampAt = 130, kCountsAt = 147;
constexpr size_t kCountWidth = 10;
constexpr size_t kListsStateAt = 203, kListsStateWidth = 67;
constexpr size_t kOwnerAt = 65, kOwnerNameAt = 82, kOwnerWhenAt = 147, kDeskAt = 160, kRunningNameAt = 225,
                 kRunningSinceAt = 290;
constexpr size_t kRecordBytes = 384, kOlderRecordBytes = 128;
constexpr const char* kListsName = "<NotFound.txt>";
// The claim of the lists: a lock far beyond the file's data, held while a run is under way.
constexpr off_t kClaimByte = 0x40000000;
constexpr int kWaitLookMs = 50;

std::string RecordName(const std::string& name) {
    return core::PadRight(core::UpperCase(name), static_cast<int>(kNameWidth));
}

std::string Field(const std::string& record, size_t at, size_t length) {
    return record.substr(at, length);
}

void PutField(std::string& record, size_t at, const std::string& text, size_t width) {
    record.replace(at, width, core::PadRight(text, static_cast<int>(width)));
}

std::string BlankRecord(const std::string& name) {
    std::string record(kRecordBytes - 2, ' ');
    record += "\r\n";
    PutField(record, 0, core::UpperCase(name), kNameWidth);
    return record;
}

std::string Now() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char time[8];
    std::snprintf(time, sizeof time, "%02d%02d", local.tm_hour, local.tm_min);
    return core::SystemDate() + time;
}

// "dd-mm-yyyy hh:mm" of a yyyymmddhhmm field.
std::string Shown(const std::string& when) {
    if (core::Trim(when).size() != 12) return core::Trim(when);
    return core::DateToDisplay(when.substr(0, 8)) + " " + when.substr(8, 2) + ":" + when.substr(10, 2);
}

const std::string& DeskName() {
    static const std::string desk = [] {
        char name[256] = "";
        ::gethostname(name, sizeof name - 1);
        return std::string(name).substr(0, kNameWidth);
    }();
    return desk;
}

// A stamp no other run has: this desk, this process and this moment.
std::string NewStamp() {
    unsigned long long digest = 0xcbf29ce484222325ULL;
    const std::string seed = DeskName() + '/' + std::to_string(::getpid()) + '/' +
                             std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    for (char c : seed)
        digest = (digest ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    char stamp[17];
    std::snprintf(stamp, sizeof stamp, "%016llx", digest);
    return stamp;
}

char ModeLetter(OrderMode mode) {
    return mode == OrderMode::Add ? 'A' : mode == OrderMode::New ? 'N' : 'R';
}

OrderMode ModeOf(char letter) {
    return letter == 'A' ? OrderMode::Add : letter == 'N' ? OrderMode::New : OrderMode::Replace;
}

std::string ModeCaption(OrderMode mode) {
    return mode == OrderMode::Add ? "Add Mode" : mode == OrderMode::New ? "'New' mode" : "Replace Mode";
}

int OpenProgressFile(int flags) {
    return table::Io().open(table::ResolveDataFile(core::DataFolder, RunProgress::kFileName).c_str(),
                            flags | O_CLOEXEC, 0666);
}

// The whole progress file; empty when it is not there, or far longer than a file of a record per
// import file ever is (not ours: its records are written again from the start).
std::string ReadAll(int fd) {
    struct stat st;
    if (fd < 0 || table::Io().fstat(fd, &st) != 0 || st.st_size <= 0 ||
        static_cast<unsigned long long>(st.st_size) > table::kMostWholeFileBytes)
        return {};
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    const ssize_t got = table::ReadUpTo(fd, bytes.data(), bytes.size(), 0);
    bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return bytes;
}

bool OlderLayout(const std::string& bytes) {
    return bytes.size() >= kOlderRecordBytes && bytes.compare(kOlderRecordBytes - 2, 2, "\r\n") == 0;
}

// The records of the file, in this layout.
std::vector<std::string> Records(const std::string& bytes) {
    std::vector<std::string> records;
    const size_t stride = OlderLayout(bytes) ? kOlderRecordBytes : kRecordBytes;
    for (size_t at = 0; at + stride <= bytes.size(); at += stride) {
        std::string record = BlankRecord("");
        record.replace(0, stride - 2, bytes, at, stride - 2);
        records.push_back(std::move(record));
    }
    return records;
}

// The index of the record of `name`, or -1.
long RecordOf(const std::vector<std::string>& records, const std::string& name) {
    const std::string key = RecordName(name);
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].compare(0, kNameWidth, key) == 0) return static_cast<long>(i);
    return -1;
}

// Under the update lock: the offset of the record of `name`, placed at the end when there is none;
// a file of the older layout is written again in this one first. -1 when that write failed.
long long PlaceRecord(int fd, const std::string& name) {
    const std::string bytes = ReadAll(fd);
    const auto records = Records(bytes);
    if (OlderLayout(bytes)) {
        std::string all;
        for (const std::string& record : records)
            all += record;
        if (!table::WriteAt(fd, all.data(), all.size(), 0)) return -1;
    }
    const long index = RecordOf(records, name);
    return static_cast<long long>(index >= 0 ? static_cast<size_t>(index) : records.size()) *
           static_cast<long long>(kRecordBytes);
}

// Under the update lock: the record of `name` as stored, or a blank one.
std::string StoredRecord(int fd, const std::string& name) {
    const auto records = Records(ReadAll(fd));
    const long index = RecordOf(records, name);
    return index >= 0 ? records[static_cast<size_t>(index)] : BlankRecord(name);
}

// Under the update lock: rewrites the record of `name` with what `change` puts into it.
bool ChangeRecord(int fd, const std::string& name, const std::function<void(std::string&)>& change) {
    std::string record = StoredRecord(fd, name);
    change(record);
    const long long at = PlaceRecord(fd, name);
    return at >= 0 && table::WriteAt(fd, record.data(), record.size(), static_cast<off_t>(at));
}

// The lists' state as a progress record keeps it.
std::string ListsField(const LeftOutLines::State& lists) {
    char field[kListsStateWidth + 1];
    std::snprintf(field, sizeof field, "%016lld %016llx %016lld %016llx", lists.notFoundSize,
                  lists.notFoundDigest, lists.reasonsSize, lists.reasonsDigest);
    return field;
}

// What the last run of `file`'s name left, read under the update lock (so that an update a dead
// run left half done is rolled back first); nothing when none is on record, or when no question is
// due: the last run was of another file and reached its end. False when the program is ending.
bool FindEarlierRun(int fd, const FileIdentity& file, std::optional<EarlierRun>& found) {
    found.reset();
    core::LockUpdates();
    if (!core::IsFileOpen(core::kUpdateLockFile)) return false;
    const auto records = Records(ReadAll(fd));
    core::CloseFile(core::kUpdateLockFile);

    const long index = RecordOf(records, file.name);
    if (index < 0) return true;
    const std::string& record = records[static_cast<size_t>(index)];
    char identity[40];
    std::snprintf(identity, sizeof identity, "%016llu %016llx", file.size, file.digest);
    EarlierRun earlier;
    earlier.sameFile = Field(record, kSizeAt, 33) == identity;
    earlier.complete = record[kStateAt] == 'C';
    earlier.lastLine = std::atol(Field(record, kLineAt, 10).c_str());
    earlier.when = Shown(Field(record, kWhenAt, 12));
    earlier.option = std::atoi(Field(record, kOptionAt, 2).c_str());
    earlier.mode = ModeOf(record[kModeAt]);
    earlier.stamp = core::Trim(Field(record, kStampAt, 16));
    for (size_t i = 0; i < earlier.counts.size(); ++i)
        earlier.counts[i] = std::atol(Field(record, kCountsAt + i * (kCountWidth + 1), kCountWidth).c_str());
    if (earlier.complete && !earlier.sameFile) return true;

    const long lists = RecordOf(records, kListsName);
    if (lists >= 0) {
        const std::string& owner = records[static_cast<size_t>(lists)];
        earlier.listsKept = !earlier.stamp.empty() && core::Trim(Field(owner, kOwnerAt, 16)) == earlier.stamp;
        earlier.listsTakenBy = core::Trim(Field(owner, kOwnerNameAt, kNameWidth));
        earlier.listsTakenWhen = Shown(Field(owner, kOwnerWhenAt, 12));
    }
    // Lists the run kept are compared with what it wrote into them, as far as it is on record.
    const std::string kept = Field(record, kListsStateAt, kListsStateWidth);
    if (earlier.listsKept && !core::Trim(kept).empty() && !earlier.complete)
        earlier.listsEdited = kept != ListsField(LeftOutLines::Now());
    found = earlier;
    return true;
}

// Whether what the clerk was asked about an earlier run (or that there was none) still stands.
bool SameAsAsked(const std::optional<EarlierRun>& asked, const std::optional<EarlierRun>& now) {
    if (!asked || !now) return asked.has_value() == now.has_value();
    const auto basis = [](const EarlierRun& e) {
        return std::tie(e.sameFile, e.complete, e.lastLine, e.when, e.option, e.mode, e.stamp, e.listsKept,
                        e.listsEdited, e.listsTakenBy, e.listsTakenWhen);
    };
    return basis(*asked) == basis(*now);
}

// How applying the first part again works out, in the mode the run from the first line takes.
std::string AppliedAgain(const EarlierRun& earlier) {
    const std::string again = "the lines already imported are applied again";
    if (earlier.option != 7) return again;
    switch (earlier.modeNow) {
    case OrderMode::Add:
        return again + ": in Add Mode their quantities are added a second time";
    case OrderMode::Replace:
        return again + ": in Replace Mode their quantities replace those of the open order lines";
    case OrderMode::New:
        return again + ": in 'New' mode each goes onto its order a second time, as a line of its own";
    }
    return again;
}

// The mode a run from the first line takes, where the option has modes: " in Add Mode, as ticked
// now".
std::string InModeNow(const EarlierRun& earlier) {
    return earlier.option == 7 ? " in " + ModeCaption(earlier.modeNow) + ", as ticked now" : "";
}

} // namespace

ImportQuestion EarlierRunQuestion(const std::string& name, const EarlierRun& earlier) {
    const std::string line = std::to_string(earlier.lastLine);
    if (earlier.sameFile && !earlier.complete) {
        std::string question = "The last import of " + name + " stopped after line " + line + " on " +
                               earlier.when + ". Go on after line " + line + "?";
        if (earlier.option == 7)
            question += "\n\nIt ran in " + ModeCaption(earlier.mode) + ": going on runs in " +
                        ModeCaption(earlier.mode) + " too, whatever is ticked now.";
        if (!earlier.listsKept)
            question += "\n\nNotFound.txt no longer holds the lines it left out up to line " + line + ": " +
                        (earlier.listsTakenBy.empty() ? std::string("another import has replaced them.")
                                                      : "the import of " + earlier.listsTakenBy + " on " +
                                                            earlier.listsTakenWhen + " replaced them.");
        else if (earlier.listsEdited)
            question +=
                "\n\nNotFound.txt is no longer as that run left it (emptied or edited since): going on "
                "adds the lines left out after line " +
                line + " to what it holds now.";
        return {question +
                    "\n\nYes: go on with the lines not yet imported.\n"
                    "No: start again from the first line" +
                    InModeNow(earlier) + " (" + AppliedAgain(earlier) +
                    ").\n"
                    "Cancel: import nothing.",
                core::vbYesNoCancel + core::vbQuestion};
    }
    return {earlier.sameFile
                ? name + " was imported in full on " + earlier.when + ". Import it again" +
                      InModeNow(earlier) + ", applying every line a second time?"
                : "The last import of " + name + " stopped after line " + line + " on " + earlier.when +
                      ", and the file has changed since. Import this file from its first line" +
                      InModeNow(earlier) + "? Then " + AppliedAgain(earlier) + ".",
            core::vbYesNo + core::vbQuestion + core::vbDefaultButton2};
}

EarlierRunChoice EarlierRunChoiceOf(const EarlierRun& earlier, int answer) {
    if (earlier.sameFile && !earlier.complete)
        return answer == core::vbYes  ? EarlierRunChoice::GoOn
               : answer == core::vbNo ? EarlierRunChoice::StartAgain
                                      : EarlierRunChoice::Cancel;
    return answer == core::vbYes ? EarlierRunChoice::StartAgain : EarlierRunChoice::Cancel;
}

ImportQuestion RunningImportQuestion(const RunningImport& other) {
    return {"The import of " + other.name + " at desk " + other.desk + " is under way since " + other.since +
                ": only one import at a time can write NotFound.txt. Wait until it ends?\n\n"
                "Yes: wait, then import.\nNo: import nothing.",
            core::vbYesNo + core::vbQuestion};
}

std::string WaitingCaption(const RunningImport& other) {
    return "Waiting for the import of " + other.name + " at desk " + other.desk + " to end ...";
}

RunProgress::~RunProgress() {
    Release();
    if (fd_ >= 0) table::Io().close(fd_);
}

RunProgress::Claim RunProgress::TryClaim(RunningImport& other) {
    core::UpdateLockHold lock;
    if (!core::IsFileOpen(core::kUpdateLockFile)) return Claim::Ending;
    if (!table::LockByte(fd_, kClaimByte, true, false)) {
        const std::string record = StoredRecord(fd_, kListsName);
        other.desk = core::Trim(Field(record, kDeskAt, kNameWidth));
        other.name = core::Trim(Field(record, kRunningNameAt, kNameWidth));
        other.since = Shown(Field(record, kRunningSinceAt, 12));
        return Claim::Busy;
    }
    const bool written = ChangeRecord(fd_, kListsName, [&](std::string& record) {
        PutField(record, kDeskAt, DeskName(), kNameWidth);
        PutField(record, kRunningNameAt, file_.name, kNameWidth);
        PutField(record, kRunningSinceAt, Now(), 12);
    });
    return written ? Claim::Taken : Claim::Failed;
}

RunProgress::Start RunProgress::Begin(const FileIdentity& file, int option, OrderMode mode,
                                      const AskAboutEarlierRun& ask, const AskAboutRunningImport& busy,
                                      LeftOutLines& leftOut, const WhileWaiting& waiting,
                                      ImportFileReader* reader) {
    Start start;
    file_ = file;
    option_ = option;
    at_ = -1;
    leftOut_ = &leftOut;
    // `error`: the failed call's errno, taken at once; 0 where the failure sets none to trust.
    const auto unwritable = [&](const std::string& name, int error) {
        start.kind = Start::Unwritable;
        start.unwritable =
            name + core::FileFailureCause(table::ResolveDataFile(core::DataFolder, name), error);
        return start;
    };
    const auto ending = [&] {
        start.kind = Start::Ending;
        return start;
    };
    const auto cancelled = [&] {
        start.kind = Start::Cancelled;
        return start;
    };
    fd_ = OpenProgressFile(O_RDWR | O_CREAT);
    if (fd_ < 0) return unwritable(kFileName, errno);

    // The question about an earlier run is asked holding nothing; the claim is taken with its
    // answer, and holds only while what the answer was given to still stands.
    std::optional<EarlierRun> earlier;
    EarlierRunChoice choice = EarlierRunChoice::StartAgain;
    bool askedToWait = false;
    for (;;) {
        if (ask && !FindEarlierRun(fd_, file, earlier)) return ending();
        if (earlier) {
            earlier->modeNow = mode;
            choice = ask(file.name, *earlier);
            if (choice == EarlierRunChoice::Cancel) return cancelled();
        }
        RunningImport other;
        Claim claim;
        while ((claim = TryClaim(other)) == Claim::Busy) {
            if (!askedToWait) {
                askedToWait = true;
                if (busy && !busy(other)) return cancelled();
            }
            // Looked at without the update lock, so that the run under way is not held up; the
            // screen's events are handled between the looks, and may stop the wait.
            while (!table::LockByte(fd_, kClaimByte, true, false)) {
                if (waiting && !waiting()) return cancelled();
                std::this_thread::sleep_for(std::chrono::milliseconds(kWaitLookMs));
            }
            table::UnlockByte(fd_, kClaimByte);
        }
        if (claim == Claim::Ending) return ending();
        if (claim == Claim::Failed) return unwritable(kFileName, 0);
        std::optional<EarlierRun> now;
        if (ask && !FindEarlierRun(fd_, file, now)) return ending();
        if (SameAsAsked(earlier, now)) break;
        // Another run of the file (or of the lists) came between the question and the claim.
        table::UnlockByte(fd_, kClaimByte);
    }

    stamp_ = NewStamp();
    mode_ = mode;
    bool keepLists = false;
    if (earlier && choice == EarlierRunChoice::GoOn && earlier->sameFile && !earlier->complete) {
        start.startAfter = earlier->lastLine;
        mode_ = earlier->mode;
        start.counts = earlier->counts;
        if (!earlier->stamp.empty()) stamp_ = earlier->stamp;
        keepLists = earlier->listsKept;
        start.listsLost = !earlier->listsKept;
        start.listsEdited = earlier->listsKept && earlier->listsEdited;
        start.listsTakenBy = earlier->listsTakenBy;
        start.listsTakenWhen = earlier->listsTakenWhen;
    }
    start.mode = mode_;
    written_ = holdStart_ = start.startAfter;

    // The lists change hands in one update: emptied, and named this run's.
    core::UpdateLockHold lock;
    if (!core::IsFileOpen(core::kUpdateLockFile)) return ending();
    if (reader && !reader->StillAsRead()) {
        start.kind = Start::Changed;
        start.cause = reader->Error();
        return start;
    }
    if (std::string name = leftOut.Open(file.name, keepLists); !name.empty()) return unwritable(name, errno);
    const bool owned = keepLists || ChangeRecord(fd_, kListsName, [&](std::string& record) {
                           PutField(record, kOwnerAt, stamp_, 16);
                           PutField(record, kOwnerNameAt, file.name, kNameWidth);
                           PutField(record, kOwnerWhenAt, Now(), 12);
                       });
    if (!owned) return unwritable(kFileName, 0);
    return start;
}

bool RunProgress::Take() {
    if (hold_.Take()) holdStart_ = written_;
    return hold_.Held();
}

bool RunProgress::Done(long lastLine, const RunCounts& counts, bool complete) {
    if (Write(lastLine, counts, complete)) {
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

bool RunProgress::Write(long lastLine, const RunCounts& counts, bool complete) {
    if (fd_ < 0) return false;
    // Under the update lock: no other desk adds a record meanwhile. A record once placed stays.
    if (at_ < 0) at_ = PlaceRecord(fd_, file_.name);
    if (at_ < 0) return false;
    std::string record = BlankRecord(file_.name);
    char fields[kRecordBytes];
    std::snprintf(fields, sizeof fields, "%016llu %016llx %c %010ld %s %02d %c %s", file_.size, file_.digest,
                  complete ? 'C' : 'S', lastLine, Now().c_str(), option_, ModeLetter(mode_), stamp_.c_str());
    PutField(record, kSizeAt, fields, kCountsAt - 1 - kSizeAt);
    for (size_t i = 0; i < counts.size(); ++i) {
        char count[16];
        std::snprintf(count, sizeof count, "%010ld", counts[i]);
        PutField(record, kCountsAt + i * (kCountWidth + 1), count, kCountWidth);
    }
    if (leftOut_) {
        // Most lines leave the lists as they were: the field is made again only when they changed.
        if (const LeftOutLines::State lists = leftOut_->Written(); !(lists == listsKept_)) {
            listsKept_ = lists;
            listsField_ = ListsField(lists);
        }
        PutField(record, kListsStateAt, listsField_, kListsStateWidth);
    }
    return table::WriteAt(fd_, record.data(), kRecordBytes, static_cast<off_t>(at_));
}
FileIdentity IdentityOf(const std::string& path, const ImportFileReader& file) {
    return {std::filesystem::path(path).filename().string(), file.size(), file.digest()};
}

std::string WentOnNote(const RunProgress::Start& start) {
    if (start.startAfter == 0) return {};
    const std::string line = std::to_string(start.startAfter);
    std::string note = "\n\nThe import went on after line " + line +
                       ", where the last one stopped: the counts are those of the whole file.";
    if (start.listsLost)
        note += " NotFound.txt holds only the lines left out after line " + line + ": " +
                (start.listsTakenBy.empty() ? std::string("another import replaced those before.")
                                            : "the import of " + start.listsTakenBy + " on " +
                                                  start.listsTakenWhen + " replaced those before.");
    else if (start.listsEdited)
        note +=
            " NotFound.txt was emptied or edited after the last run stopped: it holds what was left in it "
            "then and the lines left out after line " +
            line + ", which may not add up to the counts.";
    return note;
}

} // namespace data_import
