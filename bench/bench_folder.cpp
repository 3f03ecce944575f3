/*
 * Sets up and takes down what a benchmark on data files needs: a folder, tables with their
 * indexes, the process-wide state the programs run on and a tally of the table layer's calls.
 * Files come first, made by MakeTable or copied by CopyFolder, and then a DataSession is opened on
 * their prefix. MakeTable works through a table handle of its own and so needs no session. A
 * session overwrites core's globals without saving them, so only one may live at a time.
 */
#include "bench_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "core/formats.h"
#include "core/maintenance/index_catalogue.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "platform/table/table.h"
#include "records/catalogue.h"
#include "tools/mkdata/scale_folder.h"

namespace bench {

// The process id keeps runs going on at the same time apart.
TempFolder::TempFolder(const std::string& name) {
    const char* tmp = std::getenv("TMPDIR");
    path_ = std::filesystem::path(tmp ? tmp : "/tmp") / (name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // This form reports a failure instead of throwing, which in a destructor would end the
    // program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

namespace {

bool SameName(const std::string& a, const std::string& b) {
    // Given both ends, std::equal also compares the lengths, so a name does not match a longer one
    // that begins with it. The casts are needed because tolower takes no negative char.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

DataSession::DataSession(const std::string& prefix, core::ProgramKind program, const std::string& today) {
    core::RunningProgram = program;
    core::DataFolder = prefix;
    core::UserId = "BM";
    core::SetClockForTesting(today);
    core::CodeBaseHandle = table::code4initVB();
    table::code4autoOpen(core::CodeBaseHandle, 0);
    table::code4safety(core::CodeBaseHandle, 0);
}

DataSession::~DataSession() {
    // Files are closed while their handle still stands. The program, folder and user set by the
    // constructor are left as they are.
    core::CloseAllFiles();
    table::code4initUndo(core::CodeBaseHandle);
    core::SetClockForTesting("");
}

void CallCount::stop() {
    // Adds what was counted since start(): 100 to 130 and later 400 to 425 make 30 + 25 = 55. A
    // kind not named in the list below stays out of the total.
    const table::IoCallCounts made = table::IoCalls() - before_;
    for (uint64_t table::IoCallCounts::*kind :
         {&table::IoCallCounts::open, &table::IoCallCounts::close, &table::IoCallCounts::pread,
          &table::IoCallCounts::pwrite, &table::IoCallCounts::lock, &table::IoCallCounts::ftruncate,
          &table::IoCallCounts::rename, &table::IoCallCounts::fsync, &table::IoCallCounts::fstat,
          &table::IoCallCounts::unlink, &table::IoCallCounts::mmap, &table::IoCallCounts::munmap,
          &table::IoCallCounts::fstatfs})
        total_.*kind += made.*kind;
}

std::string ScaleFolder() {
    namespace fs = std::filesystem;
    const char* given = std::getenv("CORVA_SCALE_DATA");
    // A variable set to nothing counts as unset. A folder named here must exist; it is not made.
    if (given && *given) {
        std::string folder = given;
        if (!fs::is_directory(folder)) {
            std::fprintf(stderr, "CORVA_SCALE_DATA=%s is no folder (make it with mkdata --scale)\n", given);
            std::exit(1);
        }
        return folder.back() == '/' ? folder : folder + "/";
    }
    double fraction = 1;
    if (const char* f = std::getenv("CORVA_SCALE_FRACTION"); f && *f) fraction = std::strtod(f, nullptr);
    char name[64];
    // With version, seed and fraction in the name, a change of one of them leads to another folder
    // instead of reusing data of a different shape. A fraction of 0.25 ends the name in -0.25.
    std::snprintf(name, sizeof name, "corva-scale%d-%llu-%g", tools::kScaleVersion,
                  static_cast<unsigned long long>(tools::kDefaultScaleSeed), fraction);
    const char* tmp = std::getenv("TMPDIR");
    const fs::path folder = fs::path(tmp && *tmp ? tmp : "/tmp") / name;
    if (!fs::is_directory(folder)) {
        // Made aside and renamed into place whole, so that a run stopped half-way or another
        // run making it at the same time never leaves a folder half made under the name.
        const fs::path making = folder.string() + ".making-" + std::to_string(::getpid());
        std::fprintf(stderr, "Making the scale folder %s (once; set CORVA_SCALE_DATA to use another)\n",
                     folder.c_str());
        tools::ScaleOptions options;
        options.folder = making.string();
        options.fraction = fraction;
        options.overwrite = true;
        const tools::ScaleResult made = tools::MakeScaleFolder(options);
        if (!made.ok) {
            std::fprintf(stderr, "%s\n", made.error.c_str());
            std::exit(1);
        }
        std::fprintf(stderr, "Made in %.1f s\n", made.seconds);
        std::error_code ec;
        // Both names share a parent directory, so nothing is copied. A folder with files in it
        // cannot be renamed over, so the later of two runs fails here, drops its own and uses the
        // other's.
        fs::rename(making, folder, ec);
        if (ec) fs::remove_all(making, ec); // another run was first
    }
    return folder.string() + "/";
}

void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to, bool synced) {
    namespace fs = std::filesystem;
    fs::create_directories(to);
    // Takes the top level only; subfolders are not entered.
    for (const fs::directory_entry& e : fs::directory_iterator(from)) {
        if (!e.is_regular_file()) continue;
        const fs::path copy = to / e.path().filename();
        fs::copy_file(e.path(), copy, fs::copy_options::overwrite_existing);
        // With the files' times, as a copy kept for a restore has them (cp -p): the change record's
        // stamps then still tell the tables as its updates left them.
        struct stat st;
        if (::stat(e.path().c_str(), &st) == 0) {
            // Access time first, then modification time, as utimensat expects. This has to follow
            // the copying, which gives the new file times of its own.
            const struct timespec times[2] = {st.st_atim, st.st_mtim};
            ::utimensat(AT_FDCWD, copy.c_str(), times, 0);
        }
        if (!synced) continue;
        // Comes last so that the sync covers the times just set as well as the data.
        const int fd = ::open(copy.c_str(), O_RDONLY);
        if (fd < 0 || ::fsync(fd) != 0) {
            std::fprintf(stderr, "could not sync %s\n", copy.c_str());
            std::exit(1);
        }
        ::close(fd);
    }
}

void MakeTable(const std::string& prefix, const records::Layout& layout, long count,
               const std::function<std::string(long)>& make) {
    // Creates the file, fills it and then builds the index. A count of 0 leaves an empty table
    // that still gets its index.
    table::CreateTable(prefix, layout.name(), layout.dbfFields());
    table::Code4* cb = table::code4initVB();
    table::code4safety(cb, 0);
    // Filled alone, before any desk uses the folder: no update needed (table::RequireUpdates).
    table::code4accessMode(cb, 1);
    table::Data4* d = table::d4open(cb, prefix + layout.name());
    for (long n = 1; n <= count; ++n) {
        table::d4appendStart(d, 0);
        // Sets the whole record between the start of the append and its end; n counts from 1.
        table::d4recordLow(d) = make(n);
        table::d4append(d);
    }
    // Built after the rows are in, so no tag has to be kept up during the appends.
    for (const auto& entry : core::IndexCatalogue(core::CatalogueVariant::Main))
        if (SameName(entry.tableName, layout.name()))
            table::i4create(d, prefix + layout.name(), core::TagInfos(entry));
    table::code4initUndo(cb);
}

void MakeTable(const std::string& prefix, const records::Layout& layout,
               const std::vector<std::string>& rows) {
    // Record numbers start at 1 and the vector at 0, so record 1 is rows[0].
    MakeTable(prefix, layout, static_cast<long>(rows.size()),
              [&](long n) { return rows[static_cast<size_t>(n - 1)]; });
}

void MakeAllTables(const std::string& prefix,
                   const std::vector<std::pair<const records::Layout*, std::vector<std::string>>>& rows) {
    for (const records::Layout* layout : records::AllTables()) {
        // Matches by address, so `rows` must point at the very layouts AllTables lists; a copy is
        // not found. Of two entries for one layout the first counts.
        auto given = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.first == layout; });
        MakeTable(prefix, *layout, given == rows.end() ? std::vector<std::string>{} : given->second);
    }
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // Replaces a file already there and writes the bytes unchanged. The folder must exist, as
    // fopen makes no directories.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::vector<std::string> ProductLinesOf(size_t lines, int products) {
    std::vector<std::string> out;
    for (size_t i = 0; i < lines; ++i) {
        // Five lines over 3 products give 001, 002, 003, 001, 002. `products` must be 1 to 999,
        // for the remainder and the three digits.
        const std::string code = "PRD-" + Digits(static_cast<long>(1 + i % static_cast<size_t>(products)), 3);
        out.push_back(core::PadRight(code, 9) + " " + core::PadRight("Product", 32) + "    1  " +
                      "    10.00    10.00 W     5.00");
    }
    return out;
}

std::string Digits(long n, int width) {
    std::string s = std::to_string(n);
    // 42 in width 6 becomes 000042. n must not be negative or longer than `width`, since the
    // number of zeros is unsigned and cannot go below 0.
    return std::string(static_cast<size_t>(width) - s.size(), '0') + s;
}

std::string Money(double amount, int width) {
    char text[32];
    // The width is a minimum: 5.5 in 8 gives four spaces and 5.50, while a longer amount is not
    // cut to fit its field.
    std::snprintf(text, sizeof text, "%*.2f", width, amount);
    return text;
}

} // namespace bench
