/*
 * Finds, reads, tests, replaces and removes the notes file of a key. The path comes from
 * NotesFileName each time, and an empty path is its refusal. A refused key therefore reads as
 * empty, fails to write and counts as already deleted.
 */
#include "notes_files.h"

#include <filesystem>
#include <mutex>
#include <set>

#include "platform/table/file_io.h"
#include "platform/table/folder_files.h"
#include "platform/table/resolve_data_file.h"
#include "platform/table/sharing.h"
#include "run_state.h"

namespace core {

std::string NotesFileName(std::string_view key) {
    const std::string name = std::string(key) + ".txt";
    if (table::PlainFileName(name)) return table::ResolveDataFile(core::DataFolder, name);
    // Whoever can write the shared folder must not lead a desk's notes out of it.
    static std::mutex guard;
    // Holds folder plus name, so the same name is reported again for another folder; it is shared
    // by all callers, hence the lock.
    static std::set<std::string> told;
    std::lock_guard<std::mutex> hold(guard);
    if (told.insert(core::DataFolder + name).second) {
        std::string shown = name;
        // Control characters become question marks, so a line break inside a code cannot split the
        // log entry.
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20) c = '?';
        table::ReportTableRepair(core::DataFolder + "notes",
                                 "\"" + shown +
                                     "\" refused: a code holding a path separator names no "
                                     "file of the data folder");
    }
    return "";
}

std::string ReadNotesFile(std::string_view key) {
    std::string bytes;
    const std::string path = NotesFileName(key);
    if (!path.empty()) table::ReadWholeFile(path, bytes);
    return bytes;
}

bool HasNotes(std::string_view key) {
    return ReadNotesFile(key).find_first_not_of(" \r\n") != std::string::npos;
}

bool WriteNotesFile(std::string_view key, std::string_view bytes) {
    const std::string path = NotesFileName(key);
    return !path.empty() && table::ReplaceWholeFile(path, bytes);
}

bool DeleteNotesFile(std::string_view key) {
    const std::string path = NotesFileName(key);
    if (path.empty()) return true;
    // Through the table layer's I/O: a customer deleted in an update that is undone keeps its note.
    table::Io().unlink(path.c_str());
    // The unlink result is not looked at: deleting a note that never existed still succeeds,
    // because only the file's absence counts.
    std::error_code error;
    return !std::filesystem::exists(path, error);
}

} // namespace core
