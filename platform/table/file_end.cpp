#include "file_end.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <tuple>

#include "file_io.h"
#include "table_internal.h"

namespace table {
namespace {

constexpr char kEndMark = 0x1A;

bool IsFlag(char c) {
    return c == ' ' || c == '*';
}

std::string Records(long n) {
    return std::to_string(n) + (n == 1 ? " record" : " records");
}

// One thing the open does, in the words of the check ("the next open moves ...") and of the log
// ("moved ...").
struct Action {
    std::string next, done;
};

std::vector<Action> Actions(const FileEnd& e, const std::string& partialName) {
    std::vector<Action> out;
    const std::string after = " after record " + std::to_string(e.whole);
    if (e.TailLeft()) {
        const std::string what =
            " the " + std::to_string(e.tailLength) + " bytes" + after + " in place, more than it moves aside";
        out.push_back({"leaves" + what, "left" + what});
    } else if (e.tailLength > 0) {
        const std::string what =
            " the " + std::to_string(e.tailLength) + " bytes" + after + " into " + partialName;
        out.push_back({"moves" + what, "moved" + what});
    }
    if (e.counted < e.whole)
        out.push_back({"raises the count to " + std::to_string(e.whole),
                       "raised the count to " + std::to_string(e.whole)});
    else if (e.counted > e.whole)
        out.push_back({"lowers the count to " + std::to_string(e.whole),
                       "lowered the count to " + std::to_string(e.whole)});
    if (e.TailLeft()) return out;
    if (e.tailLength > 0)
        out.push_back({"cuts the file" + after, "cut the file" + after});
    else if (!e.markFound)
        out.push_back({"writes the end mark" + after, "wrote the end mark" + after});
    return out;
}

std::string Joined(const std::vector<std::string>& parts, const char* between, const char* last) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i == 0 ? "" : i + 1 == parts.size() ? last : between) + parts[i];
    return out;
}

std::string FileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether the bytes left after the records of `d` (beyond the bound, or not to be moved aside) are
// to be said in the log: the first time this process meets the file at this length.
bool TellLeftTail(const Data4* d, const FileEnd& e) {
    static std::mutex guard;
    static std::set<std::tuple<dev_t, ino_t, off_t>> told;
    std::lock_guard<std::mutex> hold(guard);
    return told.insert({d->device, d->inode, e.tailAt + e.tailLength}).second;
}

} // namespace

std::vector<std::string> FileEnd::Problems() const {
    std::vector<std::string> out;
    if (counted != whole)
        out.push_back("the header counts " + Records(counted) + ", the file holds " + std::to_string(whole));
    if (tailLength == 0) {
        if (!markFound) out.push_back("no end mark after record " + std::to_string(whole));
    } else if (markFound) {
        out.push_back(std::to_string(tailLength) + " bytes follow the end mark");
    } else {
        out.push_back(std::to_string(tailLength) + " bytes after record " + std::to_string(whole) +
                      " are not a whole record");
    }
    return out;
}

std::string FileEnd::NextOpen(const std::string& fileName) const {
    std::vector<std::string> next;
    for (const Action& a : Actions(*this, fileName + ".partial"))
        next.push_back(a.next);
    return next.empty() ? std::string() : "the next open " + Joined(next, ", ", " and ");
}

std::string PartialFilePath(const std::string& path) {
    return path + ".partial";
}

bool ExamineFileEnd(int fd, int headerLength, int recordWidth, long counted, off_t size, FileEnd& out) {
    out = FileEnd{};
    out.counted = counted;
    const size_t w = static_cast<size_t>(recordWidth);
    const long slots = size > headerLength ? static_cast<long>((size - headerLength) / recordWidth) : 0;
    // Records the count takes in are trusted as they stand; when the count reaches past the file,
    // the file is read from the first record, as its end mark may come before its end.
    long whole = counted <= slots ? counted : 0;
    std::string chunk;
    const long per = static_cast<long>(std::max<size_t>(1, kStreamBytes / w));
    for (long first = whole + 1; first <= slots;) {
        const long n = std::min(per, slots - first + 1);
        chunk.resize(static_cast<size_t>(n) * w);
        if (!ReadAt(fd, chunk.data(), chunk.size(), headerLength + static_cast<off_t>(first - 1) * recordWidth))
            return false;
        long i = 0;
        for (; i < n; ++i) {
            const char flag = chunk[static_cast<size_t>(i) * w];
            if (flag == kEndMark || (first + i > counted && !IsFlag(flag))) break;
        }
        whole = first + i - 1;
        if (i < n) break;
        first += n;
    }
    out.whole = whole;
    out.tailAt = headerLength + static_cast<off_t>(whole) * recordWidth;
    if (size <= out.tailAt) {
        out.markFound = false;
        return true;
    }
    // What follows is read only up to the bound: beyond it, only whether the end mark comes first.
    const off_t length = size - out.tailAt;
    out.tail.resize(static_cast<size_t>(length > kMostTailBytes + 1 ? 1 : length));
    if (!ReadAt(fd, out.tail.data(), out.tail.size(), out.tailAt)) return false;
    out.markFound = out.tail[0] == kEndMark;
    out.tailLength = length - (out.markFound ? 1 : 0);
    if (out.TailLeft())
        out.tail.clear();
    else if (out.markFound)
        out.tail.erase(0, 1);
    return true;
}

bool RepairFileEnd(Data4* d, const FileEnd& e) {
    const FileOps& io = Io();
    const std::string partial = PartialFilePath(d->path);
    std::vector<std::string> done;
    for (const Action& a : Actions(e, FileName(partial)))
        done.push_back(a.done);
    // Bytes beyond the bound stay where they are: neither read nor copied, and said once a process.
    if (e.TailLeft() && e.counted == e.whole && !TellLeftTail(d, e)) return true;
    // What is cut off goes aside, synced, before the cut: nothing the file held is lost. Bytes that
    // cannot go aside stay where they are, and the log says why.
    if (!e.TailLeft() && !e.tail.empty()) {
        const int fd = io.open(partial.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        const bool saved = fd >= 0 && WriteAt(fd, e.tail.data(), e.tail.size(), 0) && io.fsync(fd) == 0;
        const int error = errno;
        if (fd >= 0) io.close(fd);
        if (!saved) {
            const char* what = NotAPlainFileAt(partial);
            if (TellLeftTail(d, e))
                ReportRepair(
                    d, Joined(e.Problems(), "; ", "; ") + ": left the " + std::to_string(e.tailLength) +
                           " bytes after record " + std::to_string(e.whole) +
                           " in place: they could not be moved into " + FileName(partial) + " (" +
                           (what ? std::string(what) + " stands under its name" : std::strerror(error)) +
                           ")");
            return false;
        }
    }
    if (!e.TailLeft() && (!e.tail.empty() || !e.markFound)) {
        const char mark = kEndMark;
        if (!WriteAt(d->fd, &mark, 1, e.tailAt) || io.ftruncate(d->fd, e.tailAt + 1) != 0) return false;
    }
    if (e.counted != e.whole) {
        // The change counter stays: records taken into the count are what an index adds as
        // appended, and one that covers records no longer counted is rebuilt for that.
        unsigned char count[4];
        PutU32(count, static_cast<uint32_t>(e.whole));
        if (!WriteAt(d->fd, count, sizeof count, 4)) return false;
        d->count = e.whole;
        TableWritten(d);
        ForgetAsRead(d);
    }
    std::vector<std::string> problems = e.Problems();
    ReportRepair(d, Joined(problems, "; ", "; ") + ": " + Joined(done, ", ", " and "));
    return true;
}

} // namespace table
