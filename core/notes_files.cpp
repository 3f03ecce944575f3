#include "notes_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "run_state.h"
#include "platform/table/file_io.h"
#include "platform/table/resolve_data_file.h"

namespace core {

std::string NotesFileName(std::string_view key) {
    return table::ResolveDataFile(core::DataFolder, std::string(key) + ".txt");
}

std::string ReadNotesFile(std::string_view key) {
    const std::string path = NotesFileName(key);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return {};
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool HasNotes(std::string_view key) {
    return ReadNotesFile(key).find_first_not_of(" \r\n") != std::string::npos;
}

bool WriteNotesFile(std::string_view key, std::string_view bytes) {
    const std::string path = NotesFileName(key);
    // Named for this process: two workstations saving one note must not share a half-written file.
    const std::string temporary = path + "." + std::to_string(::getpid()) + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    const bool ok = written == bytes.size() && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool DeleteNotesFile(std::string_view key) {
    const std::string path = NotesFileName(key);
    // Through the table layer's I/O: a customer deleted in an update that is undone keeps its note.
    table::Io().unlink(path.c_str());
    std::error_code error;
    return !std::filesystem::exists(path, error);
}

} // namespace core
