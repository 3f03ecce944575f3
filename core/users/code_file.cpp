/*
 * Checks and writes the supervisor password file of one computer. Checking reads only as far as
 * the first end mark or line feed and hands the text before the mark to StoredPasswordMatches;
 * writing builds the text with CodeFileText and swaps it in by a rename. Both resolve the path the
 * same way, so a check reads the file the last write put in place.
 */
#include "code_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "core/users/stored_password.h"
#include "platform/table/resolve_data_file.h"

namespace core {
namespace {

// A stored form is made of ASCII characters only, so this byte cannot occur inside it.
constexpr char kEndMark = '\xFF';

} // namespace

CodeFileCheck CheckCodeFile(const std::string& programFolder, std::string_view typed) {
    CodeFileCheck check;
    const std::string path = table::ResolveDataFile(programFolder, kCodeFileName);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A computer whose supervisor password was never set: refused without an error.
        if (errno != ENOENT) check.errorNumber = errno;
        return check;
    }
    std::string line;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            check.errorNumber = errno;
            ::close(fd);
            return check;
        }
        if (got == 0) break;
        line.append(buffer, static_cast<size_t>(got));
        // Only line 1 counts, and only up to its end mark.
        if (line.find_first_of(std::string_view("\xFF\n", 2)) != std::string::npos) break;
    }
    ::close(fd);
    const size_t end = line.find_first_of(std::string_view("\xFF\n", 2));
    if (end == std::string::npos || line[end] != kEndMark) return check;
    check.accepted = StoredPasswordMatches(std::string_view(line).substr(0, end), typed);
    return check;
}

std::string CodeFileText(std::string_view password) {
    return MakeStoredPassword(password) + kEndMark + "\r\n";
}

bool WriteCodeFile(const std::string& programFolder, std::string_view password, std::string& error) {
    const std::string path = table::ResolveDataFile(programFolder, kCodeFileName);
    // The temporary file lies in the same folder, since a rename replaces a file in one step only
    // within one file system.
    const std::string temporary = path + ".new";
    const std::string text = CodeFileText(password);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    int failure = ok ? 0 : errno;
    for (size_t written = 0; ok && written < text.size();) {
        // A write may take only part of the text, so the loop goes on from the bytes already
        // written.
        const ssize_t put = ::write(fd, text.data() + written, text.size() - written);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            ok = false;
            failure = errno;
        } else {
            written += static_cast<size_t>(put);
        }
    }
    // The bytes must be on disk before the rename, or a crash could leave the name leading to an
    // incomplete file.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        failure = errno;
    }
    // The descriptor is closed after an earlier failure too; testing ok last keeps that first
    // failure's error number.
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        if (fd >= 0) ::unlink(temporary.c_str());
        error = path + ": " + std::strerror(failure);
    }
    return ok;
}

} // namespace core
