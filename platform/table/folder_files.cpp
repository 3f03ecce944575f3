/*
 * Reads, copies and replaces whole files through the counted calls of Io(), and picks free names
 * for files set aside. Reading a whole file and copying one both take the length first and refuse
 * a file over the caller's bound before any content is read; reading a tail takes just the last
 * bytes instead. Replacing writes a temporary file beside the target, syncs it and renames it over
 * the target. Failures come back as results, with no exception thrown here for them.
 */
#include "folder_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "file_io.h"
#include "table_internal.h"

namespace table {
namespace {

// Closes its descriptor on every way out of a function. A copy of it would close the same
// descriptor twice.
struct Closer {
    int fd;
    ~Closer() {
        if (fd >= 0) Io().close(fd);
    }
};

// The length of the file open as `fd`, or -1: when beyond `most`, said in the log of the folder of
// `path` (errno EFBIG).
long long BoundedSize(int fd, const std::string& path, size_t most) {
    struct stat st;
    if (Io().fstat(fd, &st) != 0) return -1;
    const auto size = static_cast<unsigned long long>(st.st_size);
    if (size <= most) return static_cast<long long>(size);
    std::string folder, name;
    SplitPath(path, folder, name);
    WriteFolderLog(folder, name + ": not read: " + std::to_string(size) + " bytes, more than the " +
                               std::to_string(most) + " such a file may hold");
    // Set after the log line, whose own file calls may change errno; ReadWholeFile tells TooLong
    // from Failed by this value.
    errno = EFBIG;
    return -1;
}

} // namespace

WholeFile ReadWholeFile(const std::string& path, std::string& out, size_t most) {
    out.clear();
    const int fd = Io().open(path.c_str(), O_RDONLY, 0);
    if (fd < 0) return errno == ENOENT ? WholeFile::Missing : WholeFile::Failed;
    Closer closer{fd};
    const long long size = BoundedSize(fd, path, most);
    if (size < 0) return errno == EFBIG ? WholeFile::TooLong : WholeFile::Failed;
    out.resize(static_cast<size_t>(size));
    const ssize_t got = ReadUpTo(fd, out.data(), out.size(), 0);
    if (got < 0) {
        out.clear();
        return WholeFile::Failed;
    }
    // Cut short meanwhile: what is there.
    out.resize(static_cast<size_t>(got));
    return WholeFile::Read;
}

bool ReadFileTail(const std::string& path, std::string& out, size_t most) {
    out.clear();
    const int fd = Io().open(path.c_str(), O_RDONLY, 0);
    if (fd < 0) return false;
    Closer closer{fd};
    struct stat st;
    if (Io().fstat(fd, &st) != 0) return false;
    // With `most` 300, a file of 1000 bytes is read from offset 700, one of 200 bytes from 0.
    const off_t from = st.st_size > static_cast<off_t>(most) ? st.st_size - static_cast<off_t>(most) : 0;
    out.resize(static_cast<size_t>(st.st_size - from));
    const ssize_t got = ReadUpTo(fd, out.data(), out.size(), from);
    out.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return got >= 0;
}

bool CopyWholeFile(const std::string& from, const std::string& to, size_t most) {
    const int in = Io().open(from.c_str(), O_RDONLY, 0);
    if (in < 0) return false;
    Closer inCloser{in};
    const long long size = BoundedSize(in, from, most);
    if (size < 0) return false;
    // Opened only once the source has passed its bound, so a source that is refused does not empty
    // an existing target.
    const int out = Io().open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out < 0) return false;
    Closer outCloser{out};
    std::string piece(static_cast<size_t>(std::min<long long>(size, static_cast<long long>(kStreamBytes))),
                      '\0');
    for (off_t at = 0; at < size;) {
        const ssize_t got = ReadUpTo(in, piece.data(), piece.size(), at);
        if (got < 0) return false;
        if (got == 0) break; // cut short meanwhile
        if (!WriteAt(out, piece.data(), static_cast<size_t>(got), at)) return false;
        at += got;
    }
    return true;
}

std::string AsideName(const std::string& folder, const std::string& name) {
    char stamp[32] = "";
    std::time_t now = std::time(nullptr);
    std::tm local;
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string aside = name + "." + stamp + ".bad";
    struct stat st;
    // lstat also finds a link whose target is gone, so that name counts as taken. A second file in
    // the same second gets "-2" before ".bad", the next "-3". `folder` is joined as it stands and
    // must end with its slash.
    for (int n = 2; Io().lstat((folder + aside).c_str(), &st) == 0; ++n)
        aside = name + "." + stamp + "-" + std::to_string(n) + ".bad";
    return aside;
}

bool ReplaceWholeFile(const std::string& path, std::string_view bytes) {
    const FileOps& io = Io();
    if (!Replaceable(path.c_str())) return false;
    // Named for this process: two desks writing one file must not share a half-written one.
    const std::string temporary = path + "." + std::to_string(::getpid()) + ".new";
    const int fd = io.open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return false;
    // Synced before the rename, so that after a crash the name does not stand for bytes that never
    // reached the disk.
    bool ok = WriteAt(fd, bytes.data(), bytes.size(), 0) && io.fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (io.close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok) {
        if (io.rename(temporary.c_str(), path.c_str()) == 0) return true;
        error = errno;
    }
    // The unlink may change errno, so the first failure is kept in `error` and put back after it.
    io.unlink(temporary.c_str());
    errno = error;
    return false;
}

} // namespace table
