#include "numbered_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <map>

#include "lock_file.h"
#include "platform/table/file_io.h"
#include "platform/table/journal.h"
#include "platform/table/resolve_data_file.h"
#include "platform/table/sharing.h"
#include "platform/table/table.h"
#include "program_end.h"
#include "refusals.h"
#include "run_failures.h"
#include "run_state.h"
#include "screen_seams.h"
#include "update_lock.h"

namespace core {
namespace {

struct OpenFile {
    int fd = -1;
    int recordLength = 1;
    std::string name;    // for messages: the file's name without its folder
    bool shared = false; // a file of the data folder that every desk uses (OpenDataFile)
    long opened = 0;     // the order of the opens
    long within = 0;     // the screen load or control's run under way at the open (screen_seams.h)
};

std::map<int, OpenFile>& Files() {
    static std::map<int, OpenFile> files;
    return files;
}

std::string BaseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Every open goes through here: a number is used once at a time, and whatever is still open when
// the program ends is closed (which also frees the update lock).
void Register(int number, int fd, int recordLength, const std::string& path) {
    static bool cleanupRegistered = false;
    if (!cleanupRegistered) {
        AtProgramEnd(CloseAllFiles);
        cleanupRegistered = true;
    }
    static long opens = 0;
    Files()[number] = OpenFile{fd,    recordLength, BaseName(path),
                               false, ++opens,      std::max(ScreenLoadUnderWay(), ControlRunUnderWay())};
}

void RequireClosed(int number) {
    if (IsFileOpen(number)) ProgrammingError("file number " + std::to_string(number) + " is already open");
}

const OpenFile& Require(int number) {
    auto it = Files().find(number);
    if (it == Files().end()) ProgrammingError("file number " + std::to_string(number) + " is not open");
    return it->second;
}

off_t RecordOffset(const OpenFile& f, long recordNo) {
    if (recordNo < 1) ProgrammingError("record number " + std::to_string(recordNo) + " of " + f.name);
    return static_cast<off_t>(recordNo - 1) * f.recordLength;
}

// Descriptors are closed on exec, so that a command the program starts (the mail hand-off) never
// keeps the update lock alive.
constexpr int kOpenFlags = O_RDWR | O_CREAT | O_CLOEXEC;

} // namespace

std::int32_t OpenDataFile(std::string_view name, int number, int recordLength) {
    std::string fileName(name);
    if (fileName.find('.') == std::string::npos) fileName += ".dat";
    if (!OpenRandomFile(number, table::ResolveDataFile(DataFolder, fileName), recordLength)) {
        const int error = errno; // before the path is resolved again
        EndAfterFailure("Could Not Open " + fileName +
                        FileFailureCause(table::ResolveDataFile(DataFolder, fileName), error));
        return 0;
    }
    Files()[number].shared = true;
    return static_cast<std::int32_t>((FileLength(number) + 1) / recordLength);
}

bool OpenRandomFile(int number, const std::string& path, int recordLength) {
    RequireClosed(number);
    if (recordLength < 1) ProgrammingError("record length " + std::to_string(recordLength) + " for " + path);
    int fd = table::Io().open(path.c_str(), kOpenFlags, 0666);
    if (fd < 0) return false;
    Register(number, fd, recordLength, path);
    return true;
}

ExclusiveOpen OpenExclusiveFile(int number, const std::string& path, int recordLength) {
    return OpenLockedFile(
        number, path,
        [](int fd) {
            // An open-file-description lock over the whole file: it belongs to this open alone, so
            // no other descriptor of the file in this process can drop it, and the OS drops it when
            // the process dies, so a crashed workstation leaves no stale lock.
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            lock.l_start = 0;
            lock.l_len = 0;
            if (table::Io().lock(fd, F_OFD_SETLK, &lock) == 0) return ExclusiveOpen::Held;
            return errno == EAGAIN || errno == EACCES ? ExclusiveOpen::HeldElsewhere : ExclusiveOpen::Failed;
        },
        recordLength);
}

ExclusiveOpen OpenLockedFile(int number, const std::string& path,
                             const std::function<ExclusiveOpen(int fd)>& take, int recordLength) {
    RequireClosed(number);
    const table::FileOps& io = table::Io();
    int fd = io.open(path.c_str(), kOpenFlags, 0666);
    if (fd < 0) return ExclusiveOpen::Failed;
    const ExclusiveOpen taken = take(fd);
    if (taken != ExclusiveOpen::Held) {
        io.close(fd);
        return taken;
    }
    if (io.ftruncate(fd, 0) != 0) {
        io.close(fd);
        return ExclusiveOpen::Failed;
    }
    // Nothing read before the lock is served while it is held.
    table::DropReadAhead();
    Register(number, fd, recordLength, path);
    return ExclusiveOpen::Held;
}

bool IsFileOpen(int number) {
    return Files().count(number) != 0;
}

std::string ReadFileRecord(int number, long recordNo) {
    const OpenFile& f = Require(number);
    std::string bytes(static_cast<size_t>(f.recordLength), '\0');
    ssize_t got = table::ReadUpTo(f.fd, bytes.data(), bytes.size(), RecordOffset(f, recordNo));
    if (got < 0) {
        EndAfterFailure("Could Not Read " + f.name);
        return std::string(bytes.size(), '\0');
    }
    return bytes;
}

std::string ReadTextRecord(int number, long recordNo) {
    const OpenFile& f = Require(number);
    std::string bytes(static_cast<size_t>(f.recordLength), ' ');
    if (table::ReadUpTo(f.fd, bytes.data(), bytes.size(), RecordOffset(f, recordNo)) < 0)
        EndAfterFailure("Could Not Read " + f.name);
    return bytes;
}

void WriteFileRecord(int number, long recordNo, std::string_view bytes) {
    const OpenFile& f = Require(number);
    if (bytes.size() > static_cast<size_t>(f.recordLength))
        ProgrammingError(std::to_string(bytes.size()) + " bytes into a record of " + f.name);
    // A record that did not reach the disk must not pass for saved (a counter drawn twice). A shared
    // file is written within an update, as a shared table is (table::RequireUpdates): never a write
    // another desk's read-check-write can come between.
    if (f.shared && table::UpdatesRequired() && !table::JournalOpen()) {
        EndAfterFailure("Could Not Write to " + f.name);
        return;
    }
    if (!table::WriteAt(f.fd, bytes.data(), bytes.size(), RecordOffset(f, recordNo)))
        EndAfterFailure(CouldNotWriteTo(f.name));
}

std::int32_t ReadFileLong(int number, long recordNo) {
    std::string bytes = ReadFileRecord(number, recordNo);
    std::uint32_t value = 0;
    for (size_t i = 0; i < 4 && i < bytes.size(); ++i)
        value |= std::uint32_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return static_cast<std::int32_t>(value);
}

void WriteFileLong(int number, long recordNo, std::int32_t value) {
    auto bits = static_cast<std::uint32_t>(value);
    char bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    WriteFileRecord(number, recordNo, std::string_view(bytes, 4));
}

long FileLength(int number) {
    const OpenFile& f = Require(number);
    struct stat st {};
    if (table::Io().fstat(f.fd, &st) != 0) {
        EndAfterFailure("Could Not Read " + f.name);
        return 0;
    }
    return static_cast<long>(st.st_size);
}

void CloseFile(int number) {
    auto it = Files().find(number);
    if (it == Files().end()) return;
    // The holder of the update lock lets go of it: the update is complete, once the records it
    // appended have gone out (a table that refuses them undoes the update, which the user hears of).
    if (number == kUpdateLockFile) {
        std::string failedTable;
        if (!table::FlushGatheredAppends(&failedTable)) {
            EndAfterFailure(CouldNotWriteTo(failedTable));
            if (it = Files().find(number); it == Files().end()) return;
        }
        EndUpdate(true);
    }
    table::Io().close(it->second.fd);
    Files().erase(it);
}

void CloseFilesOpenedAfter(int number) {
    auto& files = Files();
    const auto it = files.find(number);
    if (it == files.end()) return;
    const long since = it->second.opened;
    for (auto f = files.begin(); f != files.end();) {
        if (f->second.opened > since) {
            table::Io().close(f->second.fd);
            f = files.erase(f);
        } else {
            ++f;
        }
    }
}

void CloseFilesOpenedWithin(long opener) {
    auto& files = Files();
    for (auto f = files.begin(); f != files.end();) {
        if (f->first != kUpdateLockFile && f->second.within >= opener) {
            table::Io().close(f->second.fd);
            f = files.erase(f);
        } else {
            ++f;
        }
    }
}

void CloseAllFiles() {
    // A program ending with the update lock held stopped in the middle of an update: undone.
    if (IsFileOpen(kUpdateLockFile)) EndUpdate(false);
    for (auto& [number, f] : Files())
        table::Io().close(f.fd);
    Files().clear();
}

} // namespace core
