/*
 * Writes report files, reads them back and builds the index that says where each screen page
 * begins. A producer opens the writer, prints lines into a buffer and closes it; a write failure
 * is remembered and told by that close. Readers pull the file through a movable window of bytes,
 * and the index is made by passing over lines and noting positions. Writer and reader meet at one
 * lock byte, exclusive for CreateLocked and shared for a reader. Indexing depends on the globals
 * naming the current report and its font size, which must be set before IndexReportFile runs.
 */
#include "report_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "core/run_failures.h"
#include "core/run_state.h"
#include "platform/table/file_io.h"
#include "platform/table/resolve_data_file.h"
#include "report_state.h"

namespace core {
namespace {

// The report lock: one byte far beyond any report's data. Producers take it exclusive, readers
// shared; the lock belongs to the open file and dies with the process.
constexpr off_t kReportLockOffset = 0x40000000;
constexpr size_t kWriteChunk = 64 * 1024;
constexpr size_t kReadChunk = 64 * 1024;

// For user id "AB", the rest "87.fil" gives the file name "ABreport87.fil".
std::string DataFile(std::string_view rest) {
    return table::ResolveDataFile(DataFolder, UserId + "report" + std::string(rest));
}

// Marking the descriptor as -1 makes a second close do nothing, so the destructors can follow an
// explicit Close.
void CloseFd(int& fd) {
    if (fd >= 0) table::Io().close(fd);
    fd = -1;
}

// Report files are written from their start to their end: opened to append, every write goes
// after the last, through the table layer's I/O, which notes why one failed (a full disk).
constexpr int kAppending = O_APPEND;

// Needs a descriptor opened with kAppending: the offset passed is always 0, so on any other
// descriptor each chunk would land on the one before.
bool WriteAll(int fd, const char* data, size_t count) {
    return table::WriteAt(fd, data, count, 0);
}

} // namespace

std::string ReportFileName(int n) {
    return DataFile(std::to_string(n) + ".fil");
}
std::string PageIndexName(int n) {
    return DataFile(std::to_string(n) + ".idx");
}
std::string AutoReportFileName(std::string_view name) {
    return DataFile(std::string(name) + ".auto");
}
std::string AutoPageIndexName(std::string_view name) {
    return DataFile(std::string(name) + ".idxA");
}

// --- writing ---------------------------------------------------------------------------------

ReportWriter::~ReportWriter() {
    // The result is lost here, so a producer that must know whether the report is whole has to
    // call Close itself.
    Close();
}

bool ReportWriter::Create(const std::string& path) {
    Close();
    table::TakeWriteFailure(); // what an earlier write met says nothing of this file
    // O_TRUNC empties the file at once, with no lock asked for. The reasons given by FailedPath
    // and FailedErrno belong to CreateLocked and are not updated here.
    fd_ = table::Io().open(path.c_str(), O_WRONLY | kAppending | O_CREAT | O_TRUNC, 0666);
    failed_ = false;
    return fd_ >= 0;
}

void ReportWriter::PrintLine(std::string_view line) {
    // Lines printed while no file is open are dropped without a sign.
    if (fd_ < 0) return;
    pending_.append(line);
    pending_.append("\r\n");
    // The result can be ignored here because failed_ keeps it until Close.
    if (pending_.size() >= kWriteChunk) Flush();
}

bool ReportWriter::Flush() {
    // After the first failed write later chunks are discarded, so nothing is added behind a gap.
    // The buffer is cleared either way and does not grow on a full disk.
    if (!pending_.empty() && !failed_ && !WriteAll(fd_, pending_.data(), pending_.size())) failed_ = true;
    pending_.clear();
    return !failed_;
}

bool ReportWriter::Close() {
    // Only the close that ends the writing tells of a failure; a repeated call finds nothing open
    // and gives true.
    if (fd_ < 0) return true;
    const bool written = Flush();
    CloseFd(fd_);
    return written;
}

ReportWriter& ReportOutput() {
    static ReportWriter writer;
    return writer;
}

// The order is open, lock, empty. fd_ is set only after all three succeed, so on each failure the
// writer stays closed.
bool ReportWriter::CreateLocked(const std::string& path) {
    Close();
    // Not emptied at open: only the holder of the exclusive lock may empty it.
    table::TakeWriteFailure(); // what an earlier write met says nothing of this file
    heldElsewhere_ = false;
    failedPath_ = path;
    int fd = table::Io().open(path.c_str(), O_RDWR | kAppending | O_CREAT, 0666);
    if (fd < 0) {
        failedErrno_ = errno;
        return false;
    }
    if (!table::LockByte(fd, kReportLockOffset, true, false)) {
        // EAGAIN and EACCES are the two errors by which POSIX record locking says that someone
        // else holds the lock. Both fields are set before CloseFd, since closing may change errno.
        heldElsewhere_ = errno == EAGAIN || errno == EACCES;
        failedErrno_ = errno;
        CloseFd(fd);
        return false;
    }
    if (table::Io().ftruncate(fd, 0) != 0) {
        failedErrno_ = errno;
        CloseFd(fd);
        return false;
    }
    fd_ = fd;
    failed_ = false;
    return true;
}

int OpenReportFile(int n) {
    return ReportOutput().CreateLocked(ReportFileName(n)) ? 0 : 1;
}

std::string ReportFileRefusal() {
    const ReportWriter& output = ReportOutput();
    if (output.HeldElsewhere()) return std::string(kReportBeingProduced);
    const std::string& path = output.FailedPath();
    // Only the file name is shown. Without a slash rfind gives npos, and adding 1 wraps to 0,
    // which keeps the whole path.
    return "Could Not Open " + path.substr(path.rfind('/') + 1) +
           FileFailureCause(path, output.FailedErrno());
}

// --- reading ---------------------------------------------------------------------------------

ReportReader::~ReportReader() {
    Close();
}

bool ReportReader::Open(const std::string& path) {
    Close();
    fd_ = table::Io().open(path.c_str(), O_RDONLY, 0);
    if (fd_ < 0) return false;
    table::LockByte(fd_, kReportLockOffset, false, false);
    return true;
}

// Resetting the position, the window and the failure flag lets the same reader open another file
// from its first byte.
void ReportReader::Close() {
    CloseFd(fd_);
    buffer_.clear();
    bufferStart_ = position_ = 1;
    failed_ = false;
}

int ReportReader::Peek() {
    if (fd_ < 0 || failed_) return -1;
    std::int64_t offset = position_ - bufferStart_;
    // The window is reloaded when the position has left it on either side. With a window from byte
    // 1 and 65536 bytes long, position 70000 has offset 69999 and causes a read.
    if (offset < 0 || offset >= static_cast<std::int64_t>(buffer_.size())) {
        buffer_.resize(kReadChunk);
        ssize_t n;
        do {
            // Positions count from 1 and file offsets from 0. A read interrupted by a signal is
            // tried again instead of counting as a failure.
            n = ::pread(fd_, buffer_.data(), kReadChunk, static_cast<off_t>(position_ - 1));
        } while (n < 0 && errno == EINTR);
        // The flag stays set until Close, so seeking elsewhere does not bring a failed reader
        // back.
        if (n < 0) failed_ = true;
        buffer_.resize(n > 0 ? static_cast<size_t>(n) : 0);
        bufferStart_ = position_;
        offset = 0;
        if (buffer_.empty()) return -1;
    }
    // Through unsigned char a byte of 0xFF reads as 255 and not as the -1 that means the end.
    return static_cast<unsigned char>(buffer_[static_cast<size_t>(offset)]);
}

bool ReportReader::AtEnd() {
    return Peek() < 0;
}

bool ReportReader::ReadLine(std::string& line) {
    line.clear();
    return PassLine(&line);
}

bool ReportReader::SkipLine() {
    return PassLine(nullptr);
}

bool ReportReader::PassLine(std::string* line) {
    // A file that ends with a line end yields no extra empty line after it.
    if (Peek() < 0) return false;
    // The buffered bytes up to the line's end are taken at once; a line running past the buffer
    // goes on in the next one.
    while (Peek() >= 0) {
        const char* begin = buffer_.data() + (position_ - bufferStart_);
        const char* end = buffer_.data() + buffer_.size();
        const void* lf = std::memchr(begin, '\n', static_cast<size_t>(end - begin));
        const char* stop = lf ? static_cast<const char*>(lf) : end;
        // CR is looked for only before the LF found, so whichever comes first ends the line.
        if (const void* cr = std::memchr(begin, '\r', static_cast<size_t>(stop - begin)))
            stop = static_cast<const char*>(cr);
        if (line) line->append(begin, stop);
        position_ += stop - begin;
        // No line end in the window: the next Peek loads more. At the end of the file the loop
        // stops, and an unterminated last line still counts as a line.
        if (stop == end) continue;
        ++position_;
        // The CR and its LF may fall into different windows. *stop has to be tested before Peek,
        // which may refill the buffer it points into.
        if (*stop == '\r' && Peek() == '\n') ++position_;
        break;
    }
    // A read error in mid-line gives false even though part of the line was already appended.
    return !failed_;
}

// Nothing is read here; the next Peek decides whether the window still serves. Positions below 1
// become 1, and one past the end simply reads as the end.
void ReportReader::Seek(std::int64_t position) {
    position_ = std::max<std::int64_t>(1, position);
}

std::vector<std::string> ReportReader::PeekLines(int count) {
    const std::int64_t from = position_;
    std::vector<std::string> lines;
    std::string line;
    while (static_cast<int>(lines.size()) < count && ReadLine(line))
        lines.push_back(line);
    Seek(from);
    return lines;
}

std::int64_t ReportReader::Size() const {
    if (fd_ < 0) return 0;
    struct stat st {};
    return table::Io().fstat(fd_, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
}

// --- page index ------------------------------------------------------------------------------

PageIndexFile::~PageIndexFile() {
    Close();
}

bool PageIndexFile::Open(const std::string& path) {
    Close();
    fd_ = table::Io().open(path.c_str(), O_RDWR | O_CREAT, 0666);
    // The viewer only reads records, so an index that cannot be opened for writing is still usable
    // read-only.
    if (fd_ < 0) fd_ = table::Io().open(path.c_str(), O_RDONLY, 0);
    return fd_ >= 0;
}

void PageIndexFile::Close() {
    CloseFd(fd_);
}

std::int32_t PageIndexFile::Record(int k) const {
    if (fd_ < 0 || k < 1) return 0;
    unsigned char bytes[4];
    // Record 3 lies at byte 8.
    if (!table::ReadAt(fd_, bytes, 4, static_cast<off_t>(k - 1) * 4)) return 0;
    // The bytes 2C 01 00 00 give 300. The top byte is widened to unsigned first, because shifting
    // it by 24 as an int could run into the sign bit.
    const std::uint32_t value =
        bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return static_cast<std::int32_t>(value);
}

void SetLinesPerPage(int fontSize) {
    switch (fontSize) {
    case 6:
        LinesPerPage = 44;
        break;
    case 7:
        LinesPerPage = 28;
        break;
    case 8:
        LinesPerPage = 22;
        break;
    case 9:
        LinesPerPage = 20;
        break;
    case 10:
        LinesPerPage = 18;
        break;
    default:
        break;
    }
}

void IndexReportFile() {
    // Must come before the index is written, as WritePageIndex divides the report by LinesPerPage.
    SetLinesPerPage(ReportFontSize);
    if (AutoReportName.empty())
        WritePageIndex(ReportFileName(ReportNumber), PageIndexName(ReportNumber));
    else
        WritePageIndex(AutoReportFileName(AutoReportName), AutoPageIndexName(AutoReportName));
}

void WritePageIndex(const std::string& reportPath, const std::string& indexPath) {
    // Emptied before the report is opened, so that a report that cannot be read does not keep the
    // index of an earlier one.
    int index = table::Io().open(indexPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (index < 0) return;
    ReportReader report;
    if (!report.Open(reportPath)) {
        CloseFd(index);
        return;
    }
    std::string records;
    auto put = [&records](std::int64_t position) {
        const auto value = static_cast<std::uint32_t>(static_cast<std::int32_t>(position));
        for (int shift = 0; shift < 32; shift += 8)
            records.push_back(static_cast<char>(value >> shift & 0xFF));
    };
    for (int i = 0; i < 3; ++i)
        report.SkipLine();
    // Stands in for page 1 when the report has no fourth line; the first real page replaces it.
    put(1);
    int pages = 0;
    const int perPage = std::max(1, LinesPerPage);
    for (int j = 0; report.SkipLine(); j = (j + 1) % perPage) {
        if (j != 0) continue;
        ++pages;
        if (pages == 1) records.clear();
        put(report.Position());
    }
    table::WriteAt(index, records.data(), records.size(), 0);
    CloseFd(index);
}

std::string StyledReportLine(bool bold, bool italic, int size, int column, std::string_view text) {
    // Expects 0 to 99: 7 becomes "07", while higher digits would be dropped to keep the fields two
    // characters wide.
    auto twoDigits = [](int n) {
        return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
    };
    return std::string("`") + (bold ? 'b' : ' ') + (italic ? 'i' : ' ') + twoDigits(size) +
           twoDigits(column) + std::string(text);
}

} // namespace core
