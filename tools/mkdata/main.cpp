// mkdata: creates a data folder for the three programs.
//   mkdata [--force] [--demo] FOLDER
#include <cstring>
#include <iostream>

#include "data_folder.h"

int main(int argc, char** argv) {
    tools::DataFolderOptions options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--force") == 0) {
            options.overwrite = true;
        } else if (std::strcmp(argv[i], "--demo") == 0) {
            options.demo = true;
        } else if (argv[i][0] == '-' || !options.folder.empty()) {
            std::cerr << "usage: mkdata [--force] [--demo] FOLDER\n";
            return 2;
        } else {
            options.folder = argv[i];
        }
    }
    if (options.folder.empty()) {
        std::cerr << "usage: mkdata [--force] [--demo] FOLDER\n";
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
