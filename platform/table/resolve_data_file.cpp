/*
 * Tries the exact spelling with one stat, and scans the folder for a spelling differing only in
 * case when that fails.
 */
#include "resolve_data_file.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <memory>

namespace table {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

bool PlainFileName(std::string_view name) {
    // The length 3 keeps the NUL in the set, which a plain C string would end before.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string ResolveDataFile(std::string_view folder, std::string_view name) {
    std::string exact = std::string(folder) + std::string(name);
    struct stat st;
    if (::stat(exact.c_str(), &st) == 0) return exact;

    // opendir fails on an empty path; the returned path still gets no "./".
    std::string dir = folder.empty() ? std::string(".") : std::string(folder);
    std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.c_str()), ::closedir);
    if (!d) return exact;
    std::string match;
    int matches = 0;
    while (dirent* e = ::readdir(d.get())) {
        if (SameIgnoringCase(e->d_name, name)) {
            match = e->d_name;
            ++matches;
        }
    }
    // With "Art.dbf" and "ART.DBF" present, "art.dbf" matches twice, so neither is picked.
    return matches == 1 ? std::string(folder) + match : exact;
}

} // namespace table
