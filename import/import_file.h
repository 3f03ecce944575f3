#pragma once
// The files of an import run: the input file read line by line, and NotFound.txt with its reasons
// file, which receive the lines that were left out.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace data_import {

// Reads a text file line by line: CR LF, LF or a lone CR ends a line, a last line without an end
// is read too. Lines come as the file holds them; TableText gives a line in the tables' code page.
// The file is UTF-8 when it starts with the UTF-8 byte-order mark (which is dropped), or when it
// has bytes above 127 and every line is well-formed UTF-8; otherwise it is Windows-1252, as the
// tables are.
class ImportFileReader {
  public:
    ImportFileReader() = default;
    ~ImportFileReader();
    ImportFileReader(const ImportFileReader&) = delete;
    ImportFileReader& operator=(const ImportFileReader&) = delete;

    // False when the file cannot be opened or read.
    bool Open(const std::string& path);
    void Close();

    enum class Next { Line, End, Failed };
    // The next line into `line`, without its end.
    Next Read(std::string& line);

    bool Utf8() const { return utf8_; }
    // The line in Windows-1252; nothing, with the reason, when a UTF-8 line is not well-formed or
    // holds a character Windows-1252 has not.
    std::optional<std::string> TableText(const std::string& line, std::string& reason) const;

  private:
    // Back to the first line, after the byte-order mark.
    bool Rewind();
    // Reads more of the file after what is still unread; false at its end or on an error.
    bool Fill();

    std::FILE* file_ = nullptr;
    std::string buffer_;
    size_t position_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;
    bool utf8_ = false;
};

// The lines of a run that were left out: NotFound.txt in the data folder takes each line whose key
// was not found or that was refused, unchanged (other programs may read it); NotFound-reasons.txt
// beside it takes, for every line left out in whole or in part, the import file's name, the line
// number, the reason and the line as it stood, separated by TABs. Each run empties both; every
// line is written as it comes, so that they always match the lines handled so far.
class LeftOutLines {
  public:
    LeftOutLines() = default;
    ~LeftOutLines();
    LeftOutLines(const LeftOutLines&) = delete;
    LeftOutLines& operator=(const LeftOutLines&) = delete;

    static constexpr const char* kNotFoundName = "NotFound.txt";
    static constexpr const char* kReasonsName = "NotFound-reasons.txt";

    // Empties both files for a run over the file named `importName`; the name of a file that
    // cannot be created, or "" when both are open.
    std::string Open(std::string importName);
    // The line to NotFound.txt and its reason beside it; false when a write failed.
    bool Copy(long lineNumber, std::string_view reason, std::string_view line);
    // The reason alone, for a line NotFound.txt does not take (passed over, or applied in part).
    bool Note(long lineNumber, std::string_view reason, std::string_view line);
    bool Close();

  private:
    struct File {
        int fd = -1;
        long long size = 0;
    };
    static bool Append(File& file, const std::string& text);

    std::string importName_;
    File notFound_, reasons_;
};

// The end of a run's message that points to what was left out: ": see NotFound.txt" when a line
// went there, ": see NotFound-reasons.txt" when only reasons were noted, else "".
std::string SeeLeftOut(long copied, long noted);

// "1 line", "3 lines": a count with its noun.
std::string Counted(long count, std::string_view one, std::string_view many);

// The regular file at `path`, its name matched without regard to letter case in its folder.
std::optional<std::string> FindImportFile(const std::string& path);

} // namespace data_import
