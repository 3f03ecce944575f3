/*
 * Makes a folder of its own under the system's temporary directory, writes and reads files in it
 * byte for byte, and deletes it with all its contents on destruction.
 */
#include "temp_data_folder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace testing_support {

TempDataFolder::TempDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "corva-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real name only after this call.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempDataFolder::~TempDataFolder() {
    // With an error code remove_all reports a failure without throwing, which would end the
    // program in a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDataFolder::writeFile(const std::string& name, const std::string& bytes) const {
    auto full = path_ / name;
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return full.string();
}

std::string TempDataFolder::readFile(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> TempDataFolder::readLines(const std::string& name) const {
    std::vector<std::string> lines;
    const std::string text = readFile(name);
    // "A\r\n\r\nB" gives "A", "" and "B(no CR LF)"; empty text gives no lines.
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at) + "(no CR LF)");
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

} // namespace testing_support
