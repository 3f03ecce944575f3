#include "notes_files.h"

#include <filesystem>

#include "platform/table/file_io.h"
#include "platform/table/folder_files.h"
#include "platform/table/resolve_data_file.h"
#include "run_state.h"

namespace core {

std::string NotesFileName(std::string_view key) {
    return table::ResolveDataFile(core::DataFolder, std::string(key) + ".txt");
}

std::string ReadNotesFile(std::string_view key) {
    std::string bytes;
    table::ReadWholeFile(NotesFileName(key), bytes);
    return bytes;
}

bool HasNotes(std::string_view key) {
    return ReadNotesFile(key).find_first_not_of(" \r\n") != std::string::npos;
}

bool WriteNotesFile(std::string_view key, std::string_view bytes) {
    return table::ReplaceWholeFile(NotesFileName(key), bytes);
}

bool DeleteNotesFile(std::string_view key) {
    const std::string path = NotesFileName(key);
    // Through the table layer's I/O: a customer deleted in an update that is undone keeps its note.
    table::Io().unlink(path.c_str());
    std::error_code error;
    return !std::filesystem::exists(path, error);
}

} // namespace core
