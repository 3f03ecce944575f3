#include "import_file.h"

#include <fcntl.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "core/run_state.h"
#include "platform/table/file_io.h"
#include "platform/table/resolve_data_file.h"
#include "platform/ui/text_codec.h"

namespace data_import {
namespace {

constexpr size_t kChunk = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

ImportFileReader::~ImportFileReader() {
    Close();
}

bool ImportFileReader::Open(const std::string& path) {
    Close();
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return false;
    utf8_ = false;
    if (!Rewind()) return false;
    if (position_ == kByteOrderMark.size()) {
        utf8_ = true;
        return true;
    }
    // A first pass decides the code page from the whole file. Line ends are ASCII, never inside a
    // UTF-8 character, so the file is UTF-8 exactly when every line is.
    bool high = false, wellFormed = true;
    std::string line;
    while (wellFormed && Read(line) == Next::Line) {
        const bool lineHigh = std::any_of(line.begin(), line.end(), [](char c) { return (c & 0x80) != 0; });
        if (lineHigh) wellFormed = ui::IsUtf8(line);
        high = high || lineHigh;
    }
    if (failed_) return false;
    utf8_ = high && wellFormed;
    return Rewind();
}

bool ImportFileReader::Rewind() {
    buffer_.clear();
    position_ = 0;
    atEnd_ = failed_ = false;
    if (std::fseek(file_, 0, SEEK_SET) != 0) return false;
    while (buffer_.size() < kByteOrderMark.size() && Fill()) {
    }
    if (failed_) return false;
    if (buffer_.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) position_ = kByteOrderMark.size();
    return true;
}

std::optional<std::string> ImportFileReader::TableText(const std::string& line, std::string& reason) const {
    if (!utf8_) return line;
    if (auto text = ui::Utf8ToAnsi(line)) return text;
    reason =
        ui::IsUtf8(line) ? "a character the tables cannot hold (they are Windows-1252)" : "not valid UTF-8";
    return std::nullopt;
}

void ImportFileReader::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

bool ImportFileReader::Fill() {
    if (atEnd_ || failed_ || !file_) return false;
    buffer_.erase(0, position_);
    position_ = 0;
    const size_t had = buffer_.size();
    buffer_.resize(had + kChunk);
    const size_t got = std::fread(buffer_.data() + had, 1, kChunk, file_);
    buffer_.resize(had + got);
    if (got == 0) {
        if (std::ferror(file_))
            failed_ = true;
        else
            atEnd_ = true;
        return false;
    }
    return true;
}

ImportFileReader::Next ImportFileReader::Read(std::string& line) {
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
            return Next::Line;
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
            return Next::Line;
        }
        return Next::End;
    }
}

LeftOutLines::~LeftOutLines() {
    Close();
}

std::string LeftOutLines::Open(std::string importName) {
    Close();
    importName_ = std::move(importName);
    for (auto [file, name] : {std::pair{&notFound_, kNotFoundName}, std::pair{&reasons_, kReasonsName}}) {
        file->fd = table::Io().open(table::ResolveDataFile(core::DataFolder, name).c_str(),
                                    O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        file->size = 0;
        if (file->fd < 0) {
            Close();
            return name;
        }
    }
    return {};
}

bool LeftOutLines::Append(File& file, const std::string& text) {
    if (file.fd < 0) return false;
    const ssize_t written =
        table::Io().pwrite(file.fd, text.data(), text.size(), static_cast<off_t>(file.size));
    if (written != static_cast<ssize_t>(text.size())) return false;
    file.size += written;
    return true;
}

bool LeftOutLines::Copy(long lineNumber, std::string_view reason, std::string_view line) {
    return Append(notFound_, std::string(line) + "\r\n") && Note(lineNumber, reason, line);
}

bool LeftOutLines::Note(long lineNumber, std::string_view reason, std::string_view line) {
    std::string text = importName_ + '\t' + std::to_string(lineNumber) + '\t';
    text.append(reason).append("\t").append(line).append("\r\n");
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
