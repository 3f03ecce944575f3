// guidepage: writes a help page of the programs from the guide to the menus in README.md.
//   guidepage README OUTPUT TITLE SECTION [BUTTON...]
// SECTION is the text of the guide's "### " heading; BUTTONs keep only those buttons' entries.
// The page is written under a temporary name and renamed into place when whole.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "guide_page.h"

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: guidepage README OUTPUT TITLE SECTION [BUTTON...]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "guidepage: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string markdown((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<std::string> buttons(argv + 5, argv + argc);
    const auto page = guide::GuidePage(markdown, argv[3], argv[4], buttons);
    if (!page) {
        std::fprintf(stderr, "guidepage: %s has no section \"%s\" with every button asked for\n", argv[1],
                     argv[4]);
        return 1;
    }
    const std::filesystem::path target = argv[2];
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << *page;
        if (!out.flush()) {
            std::fprintf(stderr, "guidepage: cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::fprintf(stderr, "guidepage: cannot write %s: %s\n", target.c_str(), error.message().c_str());
        return 1;
    }
    return 0;
}
