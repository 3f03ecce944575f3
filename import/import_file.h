#pragma once
// The files of an import run: the input file read line by line, and NotFound.txt with its reasons
// file, which receive the lines that were left out.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace data_import {

// One record of an import file: a line, or several where a quoted cell holds line breaks.
struct ImportRecord {
    std::string text;                 // as it stood, line breaks inside quoted cells included
    std::vector<std::string> fields;  // the cells, the spreadsheet's quoting read
    long firstLine = 0, lastLine = 0; // numbers of the file's lines it spans (the first is 1)
};

// Reads an import file record by record, as a spreadsheet writes it saved as text: fields end at
// the separator (a TAB, or a comma for web orders), records at CR LF, LF or a lone CR; a last
// line without an end is read too. A field that starts with a double quote and whose closing
// quote is followed by the separator or a line end is a quoted cell: it may hold separators, line
// breaks and doubled quotes (one quote each). Any other field is taken as it stands, quotes and
// all, so that a hand-written file reads as it looks.
//
// Code pages: a file that starts with the UTF-16 byte-order mark ("Unicode text") is read as
// UTF-16 and handed on as UTF-8; one that starts with the UTF-8 mark, or has bytes above 127 that
// are all well-formed UTF-8, is UTF-8; any other is Windows-1252, as the tables are. TableText
// gives a text in the tables' code page.
class ImportFileReader {
  public:
    ImportFileReader() = default;
    ~ImportFileReader();
    ImportFileReader(const ImportFileReader&) = delete;
    ImportFileReader& operator=(const ImportFileReader&) = delete;

    enum class Encoding { Windows1252, Utf8, Utf16 };
    // What the file is, by its first bytes and, without the UTF-16 mark, by whether it holds NUL
    // bytes, which no text in an 8-bit code page holds.
    enum class Content { Text, Workbook, OldWorkbook, NotText };

    // Opens the file and reads it once through (its code page and digest); false, with the cause
    // in Error(), when it cannot be opened or read.
    bool Open(const std::string& path, char separator = '\t');
    void Close();

    enum class Next { Record, End, Failed };
    // The next record; after Failed, Error() says why.
    Next Read(ImportRecord& record);

    Encoding encoding() const { return encoding_; }
    Content content() const { return content_; }
    // The file's bytes: their count and a 64-bit digest, which tell this file from another of the
    // same name.
    unsigned long long size() const { return size_; }
    unsigned long long digest() const { return digest_; }
    // The system's words for why the file could not be opened or read.
    const std::string& Error() const { return error_; }

    // The text in Windows-1252; nothing, with the reason, when it is not well-formed in the file's
    // code page or holds a character Windows-1252 has not.
    std::optional<std::string> TableText(std::string_view text, std::string& reason) const;

  private:
    // Back to the file's first byte; the byte-order mark is passed over as it comes.
    bool Rewind();
    // Reads more of the file after what is still unread; false at its end or on an error.
    bool Fill();
    // Whether the byte `offset` after the read position is there, reading more when needed.
    bool Have(size_t offset);
    char At(size_t offset) const { return buffer_[position_ + offset]; }
    // The next physical line, for the first pass.
    Next ReadLine(std::string& line);
    void Decode(const char* bytes, size_t count);
    bool Failed(int error);

    int fd_ = -1;
    long long offset_ = 0; // of the next byte to read from the file
    char separator_ = '\t';
    std::string stops_;  // what ends an unquoted field
    std::string buffer_; // decoded, from the read position on
    std::string chunk_;  // as read from the file
    size_t position_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;
    Encoding encoding_ = Encoding::Windows1252;
    Content content_ = Content::Text;
    bool bigEndian_ = false;
    size_t markBytes_ = 0;  // the byte-order mark's length
    size_t markToPass_ = 0; // what of it is still to be passed over
    std::string pending_;   // UTF-16 bytes of a character not read whole yet
    bool digesting_ = false;
    bool sawNul_ = false;
    unsigned long long size_ = 0, digest_ = 0;
    long line_ = 0; // the file's lines read
    std::string error_;
};

// The lines of a run that were left out: NotFound.txt in the data folder takes each line whose key
// was not found or that was refused, unchanged (other programs may read it); NotFound-reasons.txt
// beside it takes, for every line left out in whole or in part or applied with a warning, the
// import file's name, the line number, the reason and the line as it stood, separated by TABs (the
// line in quotes as a spreadsheet writes a cell, so that it stays one cell whatever TABs, quotes and
// line breaks it holds).
// Each run empties both, but one that goes on where an earlier run of its file stopped; every line
// is written as it comes, so that they always match the lines handled so far.
class LeftOutLines {
  public:
    LeftOutLines() = default;
    ~LeftOutLines();
    LeftOutLines(const LeftOutLines&) = delete;
    LeftOutLines& operator=(const LeftOutLines&) = delete;

    static constexpr const char* kNotFoundName = "NotFound.txt";
    static constexpr const char* kReasonsName = "NotFound-reasons.txt";

    // Empties both files (or, with `keep`, goes on after what they hold) for a run over the file
    // named `importName`; the name of a file that cannot be created, or "" when both are open.
    std::string Open(std::string importName, bool keep = false);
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

// The message of a run refused because its file `name` is not text: what it is, and how to save it
// as text separated by `separator` (a TAB, or a comma for web orders).
std::string NotTextMessage(const std::string& name, ImportFileReader::Content content, char separator);

// The message of a run whose file could not be opened or read at its start: `cause` in the
// system's words.
std::string UnreadableMessage(const std::string& cause);
// The message of a run that stopped part-way after line `lines`, for `cause` (empty: none to tell).
std::string StoppedMessage(long lines, const std::string& cause);

// "1 line", "3 lines": a count with its noun.
std::string Counted(long count, std::string_view one, std::string_view many);

// The regular file at `path`, its name matched without regard to letter case in its folder.
std::optional<std::string> FindImportFile(const std::string& path);

} // namespace data_import
