#pragma once
// What the journal's writing (journal.cpp) and its recovery (journal_recovery.cpp) share: their own
// calls pass the I/O seam untouched, and they look at names and the folder alike.
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

#include "file_io.h"

namespace table::journal_shared {

// Calls made by the journal itself, while an Inside lives on the thread, pass the seam untouched.
inline thread_local int inside = 0;

struct Inside {
    Inside() { ++inside; }
    ~Inside() { --inside; }
    Inside(const Inside&) = delete;
    Inside& operator=(const Inside&) = delete;
};

inline std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Whether a name is taken, by a file or by anything else (a link is not followed), and by what.
inline bool Exists(const std::string& path, bool& exists, mode_t* mode = nullptr) {
    struct stat st;
    Inside in;
    if (Io().lstat(path.c_str(), &st) == 0) {
        if (mode) *mode = st.st_mode;
        return exists = true;
    }
    exists = false;
    return errno == ENOENT;
}

// The data folder's identity: its inode, the same for every workstation using it. Looked up each
// time: a folder put back from a copy under the same name is another folder.
inline bool FolderId(const std::string& folder, uint64_t& id) {
    struct stat st;
    if (Io().stat(folder.c_str(), &st) != 0) return false;
    id = static_cast<uint64_t>(st.st_ino);
    return true;
}

} // namespace table::journal_shared
