// mkdata: creates a data folder for the three programs, or the supervisor password file.
//   mkdata [--force] [--demo] FOLDER
//   mkdata --code-txt FOLDER      (the password is read from standard input)
#include <cstring>
#include <iostream>
#include <string>

#include "core/users/code_file.h"
#include "data_folder.h"

namespace {

constexpr char kUsage[] = "usage: mkdata [--force] [--demo] FOLDER\n"
                          "       mkdata --code-txt FOLDER   (reads the supervisor password from standard input)\n";

// Writes code.txt into the program folder `folder` from the first line of standard input, trimmed
// as the supervisor's new-password form trims it. Never from the command line, where other users
// of the computer could read it.
int WriteSupervisorPassword(std::string folder) {
    std::string password;
    std::getline(std::cin, password);
    if (!password.empty() && password.back() == '\r') password.pop_back();
    const size_t first = password.find_first_not_of(' ');
    password = first == std::string::npos ? "" : password.substr(first, password.find_last_not_of(' ') - first + 1);
    if (password.empty()) {
        std::cerr << "mkdata: no password on standard input\n";
        return 1;
    }
    if (folder.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    if (folder.back() != '/') folder += '/';
    std::string error;
    if (!core::WriteCodeFile(folder, password, error)) {
        std::cerr << "mkdata: cannot write " << error << "\n";
        return 1;
    }
    std::cout << "Wrote the supervisor password to " << folder << core::kCodeFileName << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--code-txt") == 0) return WriteSupervisorPassword(argv[2]);
    tools::DataFolderOptions options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--force") == 0) {
            options.overwrite = true;
        } else if (std::strcmp(argv[i], "--demo") == 0) {
            options.demo = true;
        } else if (argv[i][0] == '-' || !options.folder.empty()) {
            std::cerr << kUsage;
            return 2;
        } else {
            options.folder = argv[i];
        }
    }
    if (options.folder.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    const auto result = tools::CreateDataFolder(options);
    if (!result.ok) {
        std::cerr << "mkdata: " << result.error << "\n";
        return 1;
    }
    std::cout << "Created " << result.created.size() << " files in " << options.folder << "\n";
    return 0;
}
