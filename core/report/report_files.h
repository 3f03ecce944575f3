#pragma once
// Report files of the data folder: the report a producer writes, its page index, and the
// automatic period reports. Names carry the user id, so users never share a report; the same
// user on two workstations does, and a file lock keeps one from rewriting the report while the
// other writes, shows or prints it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Full paths, found without regard to letter case (a new file keeps the spelling given):
// DataFolder + UserId + "report" + n + ".fil" / ".idx", and + name + ".auto" / ".idxA".
std::string ReportFileName(int n);
std::string PageIndexName(int n);
std::string AutoReportFileName(std::string_view name);
std::string AutoPageIndexName(std::string_view name);

// The report a producer writes: lines ended by CR LF.
class ReportWriter {
  public:
    ReportWriter() = default;
    ~ReportWriter();
    ReportWriter(const ReportWriter&) = delete;
    ReportWriter& operator=(const ReportWriter&) = delete;

    // Creates or empties the file for writing, without the report lock (the automatic period
    // reports, whose files no reader locks). False when it cannot be opened.
    bool Create(const std::string& path);
    // Creates or empties the file for writing and holds the report lock on it until it is
    // closed, so that no one else writes, shows or prints it meanwhile. False, with nothing
    // open, when it cannot be opened or another holder writes or reads it.
    bool CreateLocked(const std::string& path);
    bool IsOpen() const { return fd_ >= 0; }
    // Why the last CreateLocked failed: another holder has the lock, or else the file at
    // FailedPath() could not be opened or emptied (FailedErrno() the system's reason).
    bool HeldElsewhere() const { return heldElsewhere_; }
    const std::string& FailedPath() const { return failedPath_; }
    int FailedErrno() const { return failedErrno_; }
    void PrintLine(std::string_view line);
    // Writes what is left and closes the file (releasing its lock). False when a write failed.
    bool Close();

  private:
    bool Flush();

    int fd_ = -1;
    std::string pending_;
    bool failed_ = false;
    bool heldElsewhere_ = false;
    std::string failedPath_;
    int failedErrno_ = 0;
};

// File number 1 of the producers.
ReportWriter& ReportOutput();

// Closes ReportOutput(), then opens the report file of report n for writing, emptied, holding the
// report lock until it is closed. 0 on success; 1 with nothing open when the file cannot be
// opened or another workstation of the same user is writing, showing or printing it.
int OpenReportFile(int n);
// What a producer tells when another workstation of the same user writes, shows or prints the report.
inline constexpr std::string_view kReportBeingProduced = "Report is being produced by another user!";
// What a producer tells when OpenReportFile failed: kReportBeingProduced when the same user at
// another workstation writes, shows or prints it; otherwise that the file could not
// be opened, and why (a link or a directory under its name, a full disk).
std::string ReportFileRefusal();

// Rewrites the page index of the current report (the ".auto" file of AutoReportName when that is
// set, else report ReportNumber) and sets LinesPerPage from ReportFontSize. Record k (4 bytes,
// little-endian) holds the 1-based byte position of the first line of screen page k; page 1 starts
// with line 5. A missing report leaves the index empty.
void IndexReportFile();

// Sets LinesPerPage from a body font size; other sizes leave it unchanged.
void SetLinesPerPage(int fontSize);

// The page index of one report file at LinesPerPage lines a page (IndexReportFile's work).
void WritePageIndex(const std::string& reportPath, const std::string& indexPath);

// A styled line of a report file: a grave accent, "b" or a blank, "i" or a blank, the font size
// and the character column in two digits each, then the text ("`b 1430STATEMENT").
std::string StyledReportLine(bool bold, bool italic, int size, int column, std::string_view text);

// Reads a report file line by line, holding the report lock shared so that the same user on
// another workstation cannot produce it meanwhile.
class ReportReader {
  public:
    ReportReader() = default;
    ~ReportReader();
    ReportReader(const ReportReader&) = delete;
    ReportReader& operator=(const ReportReader&) = delete;

    // False when the file cannot be opened. When a producer holds the lock the file is read all
    // the same: the reader is never kept waiting.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // The next line without its end (CR LF, CR or LF). False at the end of the file, or when the
    // file cannot be read (Failed()).
    bool ReadLine(std::string& line);
    // The same, the line passed over unread (a page index needs only where lines begin).
    bool SkipLine();
    bool AtEnd();
    bool Failed() const { return failed_; }
    // The 1-based byte position of the next line; Seek moves there.
    std::int64_t Position() const { return position_; }
    void Seek(std::int64_t position);
    std::int64_t Size() const;
    // Up to `count` lines from the read position on, which stays where it was.
    std::vector<std::string> PeekLines(int count);

  private:
    // The byte at the read position, or -1 at the end (or on an error).
    int Peek();
    // ReadLine into `line`, or past the line when it is null.
    bool PassLine(std::string* line);

    int fd_ = -1;
    std::int64_t position_ = 1;
    std::vector<char> buffer_;
    std::int64_t bufferStart_ = 1; // position of buffer_[0]
    bool failed_ = false;
};

// A page index open for reading (file number 2 of the viewer).
class PageIndexFile {
  public:
    PageIndexFile() = default;
    ~PageIndexFile();
    PageIndexFile(const PageIndexFile&) = delete;
    PageIndexFile& operator=(const PageIndexFile&) = delete;

    // Opens the index, creating it empty when it does not exist. False when that fails.
    bool Open(const std::string& path);
    void Close();
    // Record k (from 1); 0 when absent or unreadable.
    std::int32_t Record(int k) const;

  private:
    int fd_ = -1;
};

} // namespace core
