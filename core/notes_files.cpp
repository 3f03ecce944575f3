#include "notes_files.h"

#include <fcntl.h>
#include <sys/stat.h>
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
    // Through the table layer's I/O, so that the update it is made in journals the note replaced.
    const std::string temporary = path + "." + std::to_string(::getpid()) + ".new";
    const table::FileOps& io = table::Io();
    // Only a regular file is replaced: whatever else holds the note's name stays.
    struct stat st {};
    if (io.stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
    const int fd = io.open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool ok = table::WriteAt(fd, bytes.data(), bytes.size(), 0) && io.fsync(fd) == 0;
    if (io.close(fd) != 0 || !ok || io.rename(temporary.c_str(), path.c_str()) != 0) {
        io.unlink(temporary.c_str());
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
