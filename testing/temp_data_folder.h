#pragma once
// A fresh data folder for one test, removed when the test ends.
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder as the programs use it: a prefix ending in the path separator.
    std::string prefix() const { return path_.string() + "/"; }
    // Writes `bytes` into a file of the folder and returns its full path.
    std::string writeFile(const std::string& name, const std::string& bytes) const;
    std::string readFile(const std::string& name) const;
    // The lines of a text file of the folder, each without its CR LF; a last line without one
    // ends in "(no CR LF)".
    std::vector<std::string> readLines(const std::string& name) const;

private:
    std::filesystem::path path_;
};

} // namespace testing_support
