#include "import_file.h"

#include <filesystem>

#include "core/run_state.h"
#include "platform/table/resolve_data_file.h"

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
    buffer_.clear();
    position_ = 0;
    atEnd_ = failed_ = false;
    while (buffer_.size() < kByteOrderMark.size() && Fill()) {
    }
    if (buffer_.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) position_ = kByteOrderMark.size();
    return true;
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

NotFoundFile::~NotFoundFile() {
    Close();
}

bool NotFoundFile::Open() {
    Close();
    file_ = std::fopen(table::ResolveDataFile(core::DataFolder, kName).c_str(), "wb");
    return file_ != nullptr;
}

bool NotFoundFile::Add(const std::string& line) {
    if (!file_) return false;
    return std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fwrite("\r\n", 1, 2, file_) == 2 &&
           std::fflush(file_) == 0;
}

bool NotFoundFile::Close() {
    if (!file_) return true;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return closed;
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
