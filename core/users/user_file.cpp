/*
 * Turns user.txt into lists of users and back, and merges an editor's changes into a file that
 * others may have changed meanwhile. A save takes the list read earlier, the edited list and a
 * fresh reading of the file through MergeUserEdits, then passes the result to WriteUserFile.
 * Nothing here takes a lock, so the caller must hold one from the fresh reading to the write.
 */
#include "user_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "platform/table/file_io.h"
#include "platform/table/folder_files.h"
#include "platform/table/resolve_data_file.h"

namespace core {

std::vector<UserLine> ParseUserFile(std::string_view bytes) {
    std::vector<UserLine> lines;
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        // Without a line feed, end is npos and substr takes all the rest, so an unfinished last
        // line still counts.
        std::string_view line = bytes.substr(0, end);
        bytes = end == std::string_view::npos ? std::string_view{} : bytes.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const size_t first = line.find(':');
        if (first == std::string_view::npos) continue;
        UserLine user;
        user.id = std::string(line.substr(0, first));
        const std::string_view rest = line.substr(first + 1);
        // Only the first two colons split: "DD:a:b:c" gives the password "a" and the level text
        // "b:c".
        if (const size_t second = rest.find(':'); second != std::string_view::npos) {
            user.storedPassword = std::string(rest.substr(0, second));
            user.levelText = std::string(rest.substr(second + 1));
        }
        lines.push_back(std::move(user));
    }
    return lines;
}

bool IdNamesFilesOfTheFolder(std::string_view id) {
    // The ID is tested as part of a longer name, the way it is used: ".." becomes "..report",
    // which no longer means the parent folder.
    return table::PlainFileName(std::string(id) + "report");
}

std::optional<std::vector<UserLine>> ReadUserFile(std::string_view folder) {
    std::string bytes;
    if (table::ReadWholeFile(table::ResolveDataFile(folder, kUserFileName), bytes) != table::WholeFile::Read)
        return std::nullopt;
    return ParseUserFile(bytes);
}

std::string UserFileLine(std::string_view id, std::string_view storedPassword, int level) {
    return std::string(id) + ":" + std::string(storedPassword) + ": " + std::to_string(level) + "\r\n";
}

namespace {

// Keeps the list's order and repeats, so comparing two results also notices a changed count or
// order under one ID.
std::vector<UserFileEntry> EntriesOf(const std::vector<UserFileEntry>& list, const std::string& id) {
    std::vector<UserFileEntry> entries;
    for (const UserFileEntry& user : list)
        if (user.id == id) entries.push_back(user);
    return entries;
}

} // namespace

std::vector<UserFileEntry> MergeUserEdits(const std::vector<UserFileEntry>& loaded,
                                          const std::vector<UserFileEntry>& edited,
                                          const std::vector<UserFileEntry>& stored) {
    std::set<std::string> changed;
    // Both lists are walked because a removed ID is found only in loaded and an added one only in
    // edited.
    for (const auto* list : {&loaded, &edited})
        for (const UserFileEntry& user : *list)
            if (EntriesOf(loaded, user.id) != EntriesOf(edited, user.id)) changed.insert(user.id);
    std::vector<UserFileEntry> merged;
    std::set<std::string> placed;
    // Puts in all edited entries of an ID at its first appearance and nothing at later ones; for a
    // removed ID there are none, which drops the user.
    auto place = [&](const std::string& id) {
        if (!placed.insert(id).second) return;
        for (UserFileEntry& user : EntriesOf(edited, id))
            merged.push_back(std::move(user));
    };
    for (const UserFileEntry& user : stored) {
        if (changed.count(user.id))
            place(user.id);
        else
            merged.push_back(user);
    }
    // Changed IDs that stored no longer holds, or never held, go to the end; those already placed
    // are skipped.
    for (const UserFileEntry& user : edited)
        if (changed.count(user.id)) place(user.id);
    return merged;
}

bool WriteUserFile(std::string_view folder, const std::vector<UserFileEntry>& users) {
    std::string bytes;
    for (const UserFileEntry& user : users)
        bytes += UserFileLine(user.id, user.storedPassword, user.level);

    // A new file renamed over the old, beside it: two supervisors saving at once never write into
    // one file.
    return table::ReplaceWholeFile(table::ResolveDataFile(folder, kUserFileName), bytes);
}

bool CreateUserFileIfMissing(std::string_view folder) {
    const table::FileOps& io = table::Io();
    const std::string path = table::ResolveDataFile(folder, kUserFileName);
    // Without O_TRUNC an existing file keeps its users, even one created by another program just
    // before this call.
    const int fd = io.open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    io.close(fd);
    return true;
}

} // namespace core
