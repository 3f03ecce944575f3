// mkdata: creates a data folder for the three programs, or the supervisor password file.
//   mkdata [--force] [--demo] FOLDER
//   mkdata --scale FOLDER [--seed N] [--fraction F] [--force]
//   mkdata --code-txt FOLDER      (the password is read from standard input)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "core/users/code_file.h"
#include "data_folder.h"
#include "scale_folder.h"

namespace {

constexpr char kUsage[] = "usage: mkdata [--force] [--demo] FOLDER\n"
                          "       mkdata [--force] --scale FOLDER [--seed N] [--fraction F]   (0 < F <= 1)\n"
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

// The scale folder: five years of a busy shop, its making time told at the end.
int MakeScale(tools::ScaleOptions options) {
    options.progress = [](const std::string& line) { std::cout << "  " << line << std::endl; };
    const tools::ScaleResult r = tools::MakeScaleFolder(options);
    if (!r.ok) {
        std::cerr << "mkdata: " << r.error << "\n";
        return 1;
    }
    const tools::ScaleCounts& c = r.counts;
    char line[200];
    std::snprintf(line, sizeof line, "%.1f s, of it %.1f s for %ld saves (%.2f ms and %.1f system calls a save)",
                  r.seconds, r.savesSeconds, r.saves, r.saves ? r.savesSeconds * 1000 / static_cast<double>(r.saves) : 0.0,
                  r.saves ? static_cast<double>(r.calls) / static_cast<double>(r.saves) : 0.0);
    std::cout << "Made the scale folder " << options.folder << ": " << c.customers << " customers, " << c.products
              << " products in " << c.groups << " groups, " << c.suppliers << " suppliers, " << c.invoices
              << " invoices, " << c.jobs << " jobs of " << r.tasks << " tasks, " << c.quotes << " quotes, "
              << c.receipts << " receipts, " << c.orders << " purchase orders, " << c.supplierInvoices
              << " supplier invoices\nMaking time: " << line << "\n";
    if (r.unbalanced > 0)
        std::cout << r.unbalanced << " accounts' totals were off their documents (Check.lst, CheckS.lst)\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--code-txt") == 0) return WriteSupervisorPassword(argv[2]);
    tools::DataFolderOptions options;
    tools::ScaleOptions scale;
    bool scaled = false;
    bool scaleOption = false; // --seed or --fraction, which only --scale takes
    for (int i = 1; i < argc; ++i) {
        const bool valued = i + 1 < argc;
        if (std::strcmp(argv[i], "--scale") == 0) {
            scaled = true;
        } else if (std::strcmp(argv[i], "--seed") == 0 && valued) {
            char* end = nullptr;
            scaleOption = true;
            scale.seed = std::strtoull(argv[++i], &end, 10);
            if (*end != '\0') {
                std::cerr << kUsage;
                return 2;
            }
        } else if (std::strcmp(argv[i], "--fraction") == 0 && valued) {
            char* end = nullptr;
            scaleOption = true;
            scale.fraction = std::strtod(argv[++i], &end);
            if (*end != '\0' || !(scale.fraction > 0 && scale.fraction <= 1)) {
                std::cerr << kUsage;
                return 2;
            }
        } else if (std::strcmp(argv[i], "--force") == 0) {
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
    if (options.folder.empty() || (scaled && options.demo) || (scaleOption && !scaled)) {
        std::cerr << kUsage;
        return 2;
    }
    if (scaled) {
        scale.folder = options.folder;
        scale.overwrite = options.overwrite;
        return MakeScale(scale);
    }
    const auto result = tools::CreateDataFolder(options);
    if (!result.ok) {
        std::cerr << "mkdata: " << result.error << "\n";
        return 1;
    }
    std::cout << "Created " << result.created.size() << " files in " << options.folder << "\n";
    return 0;
}
