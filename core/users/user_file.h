#pragma once
// user.txt of the data folder: one user a line, three fields split by ":": the two-character ID,
// the stored password (stored_password.h) and the rights level written as a blank and a digit
// ("AD:<stored>: 1"). The login reads it; the supervisor's users editor reads and writes it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

inline constexpr char kUserFileName[] = "user.txt";

struct UserLine {
    // The text before the first ":", as stored.
    std::string id;
    // The text between the first and the second ":"; absent when the line has no second ":".
    std::optional<std::string> storedPassword;
    // The text after the second ":" (" 1"); empty when there is none.
    std::string levelText;
};

// The lines of a user.txt text in file order. Lines end in LF or CR LF, and the line end is never
// part of a field; lines without ":" are left out.
std::vector<UserLine> ParseUserFile(std::string_view bytes);

// Whether `id` may name the user's files of the data folder (their reports, "ADreport30.fil", and
// task files): no path separator or NUL in it, which would lead them out of the folder.
bool IdNamesFilesOfTheFolder(std::string_view id);

// ParseUserFile of user.txt in `folder` (a prefix ending in "/", the name matched whatever its
// letter case); nothing when the file does not exist or cannot be read.
std::optional<std::vector<UserLine>> ReadUserFile(std::string_view folder);

// One line as user.txt holds it, line end included: `id` (two characters), ":", the stored
// password, ":", the level as a blank and its digit.
std::string UserFileLine(std::string_view id, std::string_view storedPassword, int level);

// One user as the users editor keeps it: the two-character ID, the stored password and the level.
struct UserFileEntry {
    std::string id;
    std::string storedPassword;
    int level = 0;
    bool operator==(const UserFileEntry&) const = default;
};

// The users editor's list to save: `stored` (user.txt as read afresh under the update lock) with
// what the editor changed since it listed `loaded` as `edited`, user by ID: the entries of an ID the
// editor added, removed or replaced take the place of the stored ones of that ID (a new ID at the
// end, in the editor's order), every other ID stays as stored, so that a user another desk added,
// changed or removed meanwhile stays so. An ID both changed holds the editor's entries (the later
// save).
std::vector<UserFileEntry> MergeUserEdits(const std::vector<UserFileEntry>& loaded,
                                          const std::vector<UserFileEntry>& edited,
                                          const std::vector<UserFileEntry>& stored);

// Writes user.txt in `folder` anew: the UserFileLine of each entry, in order (an empty list, an
// empty file). The lines go to a temporary file that is renamed over the old one, so a failed
// write leaves the old file whole; false when anything failed.
bool WriteUserFile(std::string_view folder, const std::vector<UserFileEntry>& users);

// Creates an empty user.txt in `folder` when there is none; false when it cannot.
bool CreateUserFileIfMissing(std::string_view folder);

} // namespace core
