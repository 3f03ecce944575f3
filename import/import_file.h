#pragma once
// The files of an import run: the input file read line by line, and NotFound.txt with its reasons
// file, which receive the lines that were left out.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
    // What the file is, by its first bytes and, without the UTF-16 mark, by what its lines hold.
    enum class Content {
        Text,
        Workbook,          // a zip archive: .xlsx, .ods
        OldWorkbook,       // a compound file: .xls
        NulBytes,          // NUL bytes, which no text in an 8-bit code page holds
        Utf16WithoutMark,  // NUL bytes as UTF-16 text has them, every other byte
        ControlCharacters, // many lines hold control characters other than TAB, CR and LF
        NoCodePage,        // many lines are neither UTF-8 nor Windows-1252
    };

    // Opens the file and reads it once through (its code page, digest and lines); false, with the
    // cause in Error(), when it cannot be opened or read, or changed while it was read.
    bool Open(const std::string& path, char separator = '\t');
    void Close();

    enum class Next { Record, End, Failed };
    // The next record; after Failed, Error() and ReadFailure() say why. The bytes are those the
    // first pass read: once the file changes under the run (its size, its time or the digest of a
    // block read again), no record from then on is given and Changed() is set.
    Next Read(ImportRecord& record);
    bool Changed() const { return changed_; }
    // Whether the file still has the size and time the first pass found; when not, Changed() is
    // set and Error() says so, as for a change met while it is read.
    bool StillAsRead();
    // Why Read failed, in words for "Import stopped after line N: ...".
    std::string ReadFailure() const;

    Encoding encoding() const { return encoding_; }
    Content content() const { return content_; }
    // The file's bytes: their count and a 64-bit digest, which tell this file from another of the
    // same name.
    unsigned long long size() const { return size_; }
    unsigned long long digest() const { return digest_; }
    // The file's lines, as the records count them (a line break inside a quoted cell included).
    long lines() const { return lines_; }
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
    // The first pass: what the lines hold decides the code page and whether the file is text.
    void JudgeLines();
    // Whether the file at the descriptor has the size and time it had when the first pass began
    // (taken at the first look); false when they cannot be had.
    bool Look(bool& same);
    // The block just read, of `count` bytes, against the digest the first pass took of it.
    bool SameBlock(const char* bytes, size_t count);
    // Stops the reading: the file changed while it was read.
    bool ChangedUnderRun();

    int fd_ = -1;

    std::string path_;     // as opened: StillAsRead asks whether the name still leads to the file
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
    unsigned long long nulsAtEven_ = 0, nulsAtOdd_ = 0; // by the parity of their offset
    unsigned long long size_ = 0, digest_ = 0;
    // After each block of the first pass: where it ended and the digest of the file up to there.
    std::vector<std::pair<long long, unsigned long long>> blocks_;
    size_t blocksRead_ = 0;             // of the run's pass
    unsigned long long runDigest_ = 0;  // of what the run's pass read
    long long sizeAtStart_ = -1;        // by fstat, once the first pass ended
    long long timeAtStart_[2] = {0, 0}; // the modification time then
    bool changed_ = false;
    long line_ = 0;  // the file's lines read
    long lines_ = 0; // all of them, counted by the first pass
    std::string error_;
};

// The lines of a run that were left out: NotFound.txt in the data folder takes each line whose key
// was not found or that was refused, unchanged (other programs may read it); NotFound-reasons.txt
// beside it takes, for every line left out in whole or in part or applied with a warning, the
// import file's name, the line number, the reason and the line as it stood, separated by TABs (the
// line in quotes as a spreadsheet writes a cell, so that it stays one cell whatever TABs, quotes and
// line breaks it holds). NotFound.txt takes the lines in the import file's character set (UTF-8 for
// a file of UTF-8 or UTF-16, Windows-1252 for any other); each line of the reasons file is written
// wholly in that same set, its name and reason turned into it.
// Each run empties both, but one that goes on where an earlier run of its file stopped; every line
// is written as it comes, so that they always match the lines handled so far.
class LeftOutLines {
  public:
    // `utf8Lines`: the lines left out are UTF-8 (ImportFileReader::encoding() not Windows-1252).
    explicit LeftOutLines(bool utf8Lines = false) : utf8Lines_(utf8Lines) {}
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

    // What the two files hold: their sizes and digests (a size of -1: the file is not there).
    struct State {
        long long notFoundSize = 0, reasonsSize = 0;
        unsigned long long notFoundDigest = 0, reasonsDigest = 0;
        bool operator==(const State&) const = default;
    };
    // As this run has written them so far.
    State Written() const;
    // As they stand in the data folder now.
    static State Now();

  private:
    struct File {
        int fd = -1;
        long long size = 0;
        unsigned long long digest = 0;
    };
    static bool Append(File& file, const std::string& text);

    bool utf8Lines_ = false;
    std::string importName_;
    File notFound_, reasons_;
};

// The end of a run's message that points to what was left out: ": see NotFound.txt" when a line
// went there, ": see NotFound-reasons.txt" when only reasons were noted, else "".
std::string SeeLeftOut(long copied, long noted);

// The message of a run refused because its file `name` is not text: what it is, and how to save it
// as text separated by `separator` (a TAB, or a comma for web orders).
std::string NotTextMessage(const std::string& name, ImportFileReader::Content content, char separator);

// Why a line is refused for a control character other than TAB, CR and LF, which no cell of a
// sheet saved as text holds ("a control character (byte 0B), which no cell holds"); "" when it
// holds none.
std::string ControlCharacterReason(std::string_view line);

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
