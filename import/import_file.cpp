#include "import_file.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <algorithm>
#include <filesystem>
#include <tuple>
#include <utility>

#include "core/run_state.h"
#include "platform/table/file_io.h"
#include "platform/table/resolve_data_file.h"
#include "platform/text/text_bytes.h"

namespace data_import {
namespace {

constexpr size_t kChunk = 64 * 1024;

// A file of the data folder is opened as itself, as every file there is (a link planted under its
// name refused and logged); one the user chose in another folder as the system finds it.
int OpenInput(const std::string& path) {
    const std::string& folder = core::DataFolder;
    const bool inFolder = !folder.empty() && path.compare(0, folder.size(), folder) == 0 &&
                          path.find('/', folder.size()) == std::string::npos;
    return inFolder ? table::Io().open(path.c_str(), O_RDONLY, 0)
                    : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}
// No cell of a spreadsheet is longer (32,767 characters, at most four bytes each, every one a
// doubled quote): a quote not closed by then opens no quoted cell.
constexpr size_t kLongestQuotedCell = 32767 * 8;
constexpr char kNotACharacter = '\xFF';
// A zip archive (a workbook of today: .xlsx, .ods) and a compound file (the older binary .xls).
constexpr unsigned char kZipStart[4] = {'P', 'K', 3, 4};
constexpr unsigned char kCompoundFileStart[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// FNV-1a.
constexpr unsigned long long kDigestSeed = 0xcbf29ce484222325ULL;
constexpr unsigned long long kDigestPrime = 0x100000001b3ULL;

} // namespace

ImportFileReader::~ImportFileReader() {
    Close();
}

bool ImportFileReader::Failed(int error) {
    failed_ = true;
    error_ = std::strerror(error != 0 ? error : EIO);
    return false;
}

bool ImportFileReader::Open(const std::string& path, char separator) {
    Close();
    separator_ = separator;
    stops_ = {separator, '\r', '\n'};
    error_.clear();
    failed_ = changed_ = false;
    encoding_ = Encoding::Windows1252;
    bigEndian_ = false;
    markBytes_ = 0;
    fd_ = OpenInput(path);
    if (fd_ < 0) return Failed(errno);
    path_ = path;
    content_ = Content::Text;
    unsigned char head[8] = {};
    const ssize_t got = table::ReadUpTo(fd_, head, sizeof head, 0);
    if (got < 0) return Failed(errno);
    if (got >= 4 && std::memcmp(head, kZipStart, 4) == 0) {
        content_ = Content::Workbook;
    } else if (got == 8 && std::memcmp(head, kCompoundFileStart, 8) == 0) {
        content_ = Content::OldWorkbook;
    } else if (got >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) {
        encoding_ = Encoding::Utf8;
        markBytes_ = 3;
    } else if (got >= 2 && ((head[0] == 0xFF && head[1] == 0xFE) || (head[0] == 0xFE && head[1] == 0xFF))) {
        encoding_ = Encoding::Utf16;
        bigEndian_ = head[0] == 0xFE;
        markBytes_ = 2;
    }

    // A first pass takes the file's digest, block by block, and judges its lines. The file must
    // stay as it is meanwhile: its size and time are taken before and compared after.
    sizeAtStart_ = -1;
    bool same = true;
    if (!Look(same)) return Failed(errno);
    digesting_ = true;
    nulsAtEven_ = nulsAtOdd_ = 0;
    size_ = 0;
    digest_ = kDigestSeed;
    blocks_.clear();
    if (!Rewind()) return false;
    JudgeLines();
    for (position_ = buffer_.size(); Fill(); position_ = buffer_.size()) {
    }
    digesting_ = false;
    if (failed_) return false;
    if (!Look(same)) return Failed(errno);
    if (!same || static_cast<unsigned long long>(sizeAtStart_) != size_) return ChangedUnderRun();
    if (nulsAtEven_ + nulsAtOdd_ > 0 && encoding_ != Encoding::Utf16 && content_ != Content::Workbook &&
        content_ != Content::OldWorkbook) {
        // UTF-16 text of the Latin letters has a NUL in every other byte, and nearly none between.
        const auto most = std::max(nulsAtEven_, nulsAtOdd_), fewest = std::min(nulsAtEven_, nulsAtOdd_);
        content_ = most * 4 >= size_ && fewest * 16 <= most ? Content::Utf16WithoutMark : Content::NulBytes;
    }
    return Rewind();
}

void ImportFileReader::JudgeLines() {
    // Without a mark the code page is decided from the whole file. Line ends are ASCII, never
    // inside a UTF-8 character, so the file is UTF-8 exactly when every line is.
    bool high = false, wellFormed = true;
    long controlLines = 0, noCodePageLines = 0;
    lines_ = 0;
    std::string line;
    while (ReadLine(line) == Next::Record) {
        ++lines_;
        bool lineHigh = false, control = false;
        for (char c : line) {
            const auto byte = static_cast<unsigned char>(c);
            lineHigh = lineHigh || byte >= 0x80;
            control = control || (byte < 0x20 && byte != '\t' && byte != 0) || byte == 0x7F;
        }
        controlLines += control ? 1 : 0;
        if (!lineHigh || markBytes_ != 0) continue;
        high = true;
        if (text::IsUtf8(line)) continue;
        wellFormed = false;
        // Neither UTF-8 nor Windows-1252, which has no character for these five bytes.
        if (line.find_first_of("\x81\x8D\x8F\x90\x9D") != std::string::npos) ++noCodePageLines;
    }
    if (markBytes_ == 0 && high && wellFormed) encoding_ = Encoding::Utf8;
    // A stray control character is a line's fault, refused with it; in many lines, the file is no
    // text at all.
    const auto many = [&](long count) { return count > 0 && count * 10 > lines_; };
    if (content_ != Content::Text) return;
    if (many(controlLines))
        content_ = Content::ControlCharacters;
    else if (many(noCodePageLines))
        content_ = Content::NoCodePage;
}

bool ImportFileReader::Look(bool& same) {
    struct stat st;
    if (table::Io().fstat(fd_, &st) != 0) return false;
    const auto size = static_cast<long long>(st.st_size);
    const long long time[2] = {static_cast<long long>(st.st_mtim.tv_sec),
                               static_cast<long long>(st.st_mtim.tv_nsec)};
    if (sizeAtStart_ < 0) {
        sizeAtStart_ = size;
        timeAtStart_[0] = time[0];
        timeAtStart_[1] = time[1];
    }
    same = size == sizeAtStart_ && time[0] == timeAtStart_[0] && time[1] == timeAtStart_[1];
    return true;
}

bool ImportFileReader::StillAsRead() {
    if (fd_ < 0) return Failed(EBADF);
    bool same = false;
    if (!Look(same)) return Failed(errno);
    // A program that saves by writing a new file and renaming it over the name leaves the file
    // open here as it was: the name must still lead to it.
    struct stat open, named;
    if (table::Io().fstat(fd_, &open) != 0) return Failed(errno);
    if (table::Io().stat(path_.c_str(), &named) != 0 || named.st_dev != open.st_dev ||
        named.st_ino != open.st_ino)
        return ChangedUnderRun();
    return same || ChangedUnderRun();
}

bool ImportFileReader::SameBlock(const char* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i)
        runDigest_ = (runDigest_ ^ static_cast<unsigned char>(bytes[i])) * kDigestPrime;
    if (blocksRead_ >= blocks_.size()) return false; // more than the file held
    const auto& [end, digest] = blocks_[blocksRead_++];
    return end == offset_ && digest == runDigest_;
}

bool ImportFileReader::ChangedUnderRun() {
    changed_ = failed_ = true;
    error_ = "the file changed while it was read";
    return false;
}

std::string ImportFileReader::ReadFailure() const {
    return changed_ ? error_ : "the file could not be read (" + error_ + ")";
}

bool ImportFileReader::Rewind() {
    buffer_.clear();
    pending_.clear();
    position_ = 0;
    line_ = 0;
    atEnd_ = failed_ = false;
    markToPass_ = markBytes_;
    offset_ = 0;
    blocksRead_ = 0;
    runDigest_ = kDigestSeed;
    return true;
}

std::optional<std::string> ImportFileReader::TableText(std::string_view text, std::string& reason) const {
    if (encoding_ == Encoding::Windows1252) return std::string(text);
    if (auto converted = text::Utf8ToAnsi(text)) return converted;
    if (text::IsUtf8(text))
        reason = "a character the tables cannot hold (they are Windows-1252)";
    else
        reason = encoding_ == Encoding::Utf16 ? "not valid UTF-16" : "not valid UTF-8";
    return std::nullopt;
}

void ImportFileReader::Close() {
    if (fd_ >= 0) table::Io().close(fd_);
    fd_ = -1;
}

// UTF-16 code units to UTF-8. A unit that is no character (a surrogate without its other half)
// becomes a byte UTF-8 never holds, so that the line it is in is refused.
void ImportFileReader::Decode(const char* bytes, size_t count) {
    pending_.append(bytes, count);
    const auto unit = [&](size_t i) {
        const auto a = static_cast<unsigned char>(pending_[i]),
                   b = static_cast<unsigned char>(pending_[i + 1]);
        return bigEndian_ ? (a << 8 | b) : (b << 8 | a);
    };
    size_t i = 0;
    while (i + 2 <= pending_.size()) {
        unsigned long character = static_cast<unsigned long>(unit(i));
        if (character >= 0xD800 && character < 0xDC00) {
            if (i + 4 > pending_.size()) break; // its other half is still to come
            const unsigned long low = static_cast<unsigned long>(unit(i + 2));
            if (low < 0xDC00 || low > 0xDFFF) {
                buffer_ += kNotACharacter;
                i += 2;
                continue;
            }
            character = 0x10000 + ((character - 0xD800) << 10) + (low - 0xDC00);
            i += 4;
        } else if (character >= 0xDC00 && character <= 0xDFFF) {
            buffer_ += kNotACharacter;
            i += 2;
            continue;
        } else {
            i += 2;
        }
        if (character < 0x80) {
            buffer_ += static_cast<char>(character);
        } else if (character < 0x800) {
            buffer_ += static_cast<char>(0xC0 | character >> 6);
            buffer_ += static_cast<char>(0x80 | (character & 0x3F));
        } else if (character < 0x10000) {
            buffer_ += static_cast<char>(0xE0 | character >> 12);
            buffer_ += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
            buffer_ += static_cast<char>(0x80 | (character & 0x3F));
        } else {
            buffer_ += static_cast<char>(0xF0 | character >> 18);
            buffer_ += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
            buffer_ += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
            buffer_ += static_cast<char>(0x80 | (character & 0x3F));
        }
    }
    pending_.erase(0, i);
}

bool ImportFileReader::Fill() {
    if (atEnd_ || failed_ || fd_ < 0) return false;
    // The run's pass reads only the file the first pass read: a file written over in place
    // meanwhile (a copy over it) shows by its size or time, or by the digest of a block.
    bool same = true;
    if (!digesting_ && !Look(same)) return Failed(errno);
    if (!same) return ChangedUnderRun();
    buffer_.erase(0, position_);
    position_ = 0;
    chunk_.resize(kChunk);
    const ssize_t read = table::ReadUpTo(fd_, chunk_.data(), kChunk, static_cast<off_t>(offset_));
    if (read < 0) return Failed(errno);
    const auto got = static_cast<size_t>(read);
    if (digesting_) {
        for (size_t i = 0; i < got; ++i) {
            const auto byte = static_cast<unsigned char>(chunk_[i]);
            if (byte == 0) ((offset_ + static_cast<long long>(i)) % 2 == 0 ? nulsAtEven_ : nulsAtOdd_)++;
            digest_ = (digest_ ^ byte) * kDigestPrime;
        }
        size_ += got;
    }
    offset_ += read;
    if (digesting_ && got > 0) blocks_.emplace_back(offset_, digest_);
    if (!digesting_ &&
        (got > 0 ? !SameBlock(chunk_.data(), got) : static_cast<unsigned long long>(offset_) != size_))
        return ChangedUnderRun();
    if (got == 0) {
        atEnd_ = true;
        if (pending_.empty()) return false;
        buffer_ += kNotACharacter; // the file ends inside a character
        pending_.clear();
        return true;
    }
    const size_t mark = std::min(markToPass_, got);
    markToPass_ -= mark;
    if (encoding_ == Encoding::Utf16)
        Decode(chunk_.data() + mark, got - mark);
    else
        buffer_.append(chunk_, mark, got - mark);
    return true;
}

bool ImportFileReader::Have(size_t offset) {
    while (position_ + offset >= buffer_.size())
        if (!Fill()) return false;
    return true;
}

ImportFileReader::Next ImportFileReader::ReadLine(std::string& line) {
    size_t searched = position_;
    for (;;) {
        const size_t end = buffer_.find_first_of("\r\n", searched);
        if (end != std::string::npos) {
            // A CR as the last byte read may be the first half of a CR LF.
            if (buffer_[end] == '\r' && end + 1 == buffer_.size() && !atEnd_) {
                const size_t offset = end - position_;
                Fill();
                if (failed_) return Next::Failed;
                searched = position_ + offset;
                continue;
            }
            line.assign(buffer_, position_, end - position_);
            position_ = end + 1;
            if (buffer_[end] == '\r' && position_ < buffer_.size() && buffer_[position_] == '\n') ++position_;
            return Next::Record;
        }
        const size_t unread = buffer_.size() - position_;
        if (Fill()) {
            searched = position_ + unread;
            continue;
        }
        if (failed_) return Next::Failed;
        if (position_ < buffer_.size()) {
            line.assign(buffer_, position_);
            position_ = buffer_.size();
            return Next::Record;
        }
        return Next::End;
    }
}

ImportFileReader::Next ImportFileReader::Read(ImportRecord& record) {
    record.fields.clear();
    if (!Have(0)) return failed_ ? Next::Failed : Next::End;
    size_t offset = 0; // from the record's first byte, which stays in the buffer while it is read
    for (;;) {
        std::string field;
        bool quoted = false;
        if (At(offset) == '"') {
            // A quoted cell ends at a quote that is not doubled; it is one only when the separator
            // or a line end follows that quote.
            size_t at = offset + 1;
            while (at - offset <= kLongestQuotedCell && Have(at)) {
                const size_t quote = buffer_.find('"', position_ + at);
                if (quote == std::string::npos) {
                    field.append(buffer_, position_ + at);
                    at = buffer_.size() - position_;
                    continue;
                }
                field.append(buffer_, position_ + at, quote - position_ - at);
                at = quote - position_ + 1;
                if (Have(at) && At(at) == '"') {
                    field += '"';
                    ++at;
                    continue;
                }
                quoted = !Have(at) || At(at) == separator_ || At(at) == '\r' || At(at) == '\n';
                break;
            }
            if (failed_) return Next::Failed;
            if (quoted)
                offset = at;
            else
                field.clear();
        }
        if (!quoted) {
            for (;;) {
                const size_t stop = buffer_.find_first_of(stops_, position_ + offset);
                if (stop != std::string::npos) {
                    field.append(buffer_, position_ + offset, stop - position_ - offset);
                    offset = stop - position_;
                    break;
                }
                field.append(buffer_, position_ + offset);
                offset = buffer_.size() - position_;
                if (!Fill()) break;
            }
            if (failed_) return Next::Failed;
        }
        record.fields.push_back(std::move(field));
        if (!Have(offset) || At(offset) != separator_) break;
        ++offset;
    }
    if (failed_) return Next::Failed;
    record.text.assign(buffer_, position_, offset);
    if (Have(offset) && At(offset) == '\r') {
        ++offset;
        if (Have(offset) && At(offset) == '\n') ++offset;
    } else if (Have(offset) && At(offset) == '\n') {
        ++offset;
    }
    if (failed_) return Next::Failed;
    position_ += offset;

    long breaks = 0; // line breaks inside quoted cells
    for (size_t i = 0; i < record.text.size(); ++i)
        if (record.text[i] == '\n' ||
            (record.text[i] == '\r' && (i + 1 == record.text.size() || record.text[i + 1] != '\n')))
            ++breaks;
    record.firstLine = line_ + 1;
    line_ += 1 + breaks;
    record.lastLine = line_;
    return Next::Record;
}

LeftOutLines::~LeftOutLines() {
    Close();
}

namespace {

unsigned long long Digested(unsigned long long digest, const char* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i)
        digest = (digest ^ static_cast<unsigned char>(bytes[i])) * kDigestPrime;
    return digest;
}

// The size and digest of what the open file holds; false when it cannot be read.
bool Measure(int fd, long long& size, unsigned long long& digest) {
    size = 0;
    digest = kDigestSeed;
    std::string block(kChunk, '\0');
    for (;;) {
        const ssize_t got = table::ReadUpTo(fd, block.data(), block.size(), static_cast<off_t>(size));
        if (got < 0) return false;
        if (got == 0) return true;
        digest = Digested(digest, block.data(), static_cast<size_t>(got));
        size += got;
    }
}

} // namespace

std::string LeftOutLines::Open(std::string importName, bool keep) {
    Close();
    importName_ = std::move(importName);
    for (auto [file, name] : {std::pair{&notFound_, kNotFoundName}, std::pair{&reasons_, kReasonsName}}) {
        // Emptied by a truncation, not at the open, so that an update that holds it can undo it.
        file->fd = table::Io().open(table::ResolveDataFile(core::DataFolder, name).c_str(),
                                    O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        file->size = 0;
        file->digest = kDigestSeed;
        if (file->fd >= 0 && keep && !Measure(file->fd, file->size, file->digest)) file->size = -1;
        if (file->fd >= 0 && !keep && table::Io().ftruncate(file->fd, 0) != 0) file->size = -1;
        if (file->fd < 0 || file->size < 0) {
            const int error = errno;
            Close();
            errno = error; // why, for the message
            return name;
        }
    }
    return {};
}

LeftOutLines::State LeftOutLines::Written() const {
    return {notFound_.size, reasons_.size, notFound_.digest, reasons_.digest};
}

LeftOutLines::State LeftOutLines::Now() {
    State state;
    for (auto [size, digest, name] : {std::tuple{&state.notFoundSize, &state.notFoundDigest, kNotFoundName},
                                      std::tuple{&state.reasonsSize, &state.reasonsDigest, kReasonsName}}) {
        const int fd =
            table::Io().open(table::ResolveDataFile(core::DataFolder, name).c_str(), O_RDONLY | O_CLOEXEC, 0);
        if (fd < 0 || !Measure(fd, *size, *digest)) *size = -1;
        if (fd >= 0) table::Io().close(fd);
    }
    return state;
}

bool LeftOutLines::Append(File& file, const std::string& text) {
    if (file.fd < 0) return false;
    const ssize_t written =
        table::Io().pwrite(file.fd, text.data(), text.size(), static_cast<off_t>(file.size));
    if (written != static_cast<ssize_t>(text.size())) return false;
    file.size += written;
    file.digest = Digested(file.digest, text.data(), text.size());
    return true;
}

bool LeftOutLines::Copy(long lineNumber, std::string_view reason, std::string_view line) {
    return Append(notFound_, std::string(line) + "\r\n") && Note(lineNumber, reason, line);
}

bool LeftOutLines::Note(long lineNumber, std::string_view reason, std::string_view line) {
    // The reason speaks in the tables' code page; the file's name is as it was given, in either.
    std::string name = importName_;
    if (utf8Lines_ && !text::IsUtf8(name))
        name = text::AnsiToUtf8(name);
    else if (!utf8Lines_ && text::IsUtf8(name))
        name = text::Utf8ToAnsi(name).value_or(name);
    std::string text = name + '\t' + std::to_string(lineNumber) + '\t';
    text.append(utf8Lines_ ? text::AnsiToUtf8(reason) : std::string(reason)).append("\t\"");
    for (char c : line)
        text.append(c == '"' ? 2 : 1, c);
    text.append("\"\r\n");
    return Append(reasons_, text);
}

bool LeftOutLines::Close() {
    bool closed = true;
    for (File* file : {&notFound_, &reasons_}) {
        if (file->fd >= 0 && table::Io().close(file->fd) != 0) closed = false;
        file->fd = -1;
    }
    return closed;
}

std::string SeeLeftOut(long copied, long noted) {
    if (copied > 0) return std::string(": see ") + LeftOutLines::kNotFoundName;
    if (noted > 0) return std::string(": see ") + LeftOutLines::kReasonsName;
    return {};
}

std::string NotTextMessage(const std::string& name, ImportFileReader::Content content, char separator) {
    std::string what;
    switch (content) {
    case ImportFileReader::Content::Workbook:
        what = " is a workbook (.xlsx or .ods), not a text file";
        break;
    case ImportFileReader::Content::OldWorkbook:
        what = " is a workbook of an older Excel (.xls), not a text file";
        break;
    case ImportFileReader::Content::Utf16WithoutMark:
        what = " is text saved as UTF-16 without its byte-order mark, which tells how to read it";
        break;
    case ImportFileReader::Content::ControlCharacters:
        what = " is not a text file: its lines hold control characters, which no text holds";
        break;
    case ImportFileReader::Content::NoCodePage:
        what = " is not a text file: its lines are neither UTF-8 nor Windows-1252 text";
        break;
    default:
        what = " is not a text file: it holds NUL bytes";
        break;
    }
    return name + what + "! Nothing was imported.\n\nOpen it in the spreadsheet and save it as a " +
           (separator == ',' ? "comma separated (CSV)" : "TAB separated") +
           " text file using the 'Save As' option.";
}

std::string ControlCharacterReason(std::string_view line) {
    for (char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0) return "a NUL character, which no cell holds";
        if ((byte < 0x20 && c != '\t' && c != '\r' && c != '\n') || byte == 0x7F) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", byte);
            return std::string("a control character (byte ") + hex + "), which no cell holds";
        }
    }
    return {};
}

std::string UnreadableMessage(const std::string& cause) {
    return "Cannot read the input file specified (" + cause + ")! Nothing was imported.";
}

std::string StoppedMessage(long lines, const std::string& cause) {
    return "Import stopped after line " + std::to_string(lines) + (cause.empty() ? "!" : ": " + cause + "!");
}

std::string Counted(long count, std::string_view one, std::string_view many) {
    return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
}

std::optional<std::string> FindImportFile(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path given(path);
    std::string folder = given.parent_path().string();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    const std::string found = table::ResolveDataFile(folder, given.filename().string());
    std::error_code error;
    if (given.filename().empty() || !fs::is_regular_file(found, error)) return std::nullopt;
    return found;
}

} // namespace data_import
