#pragma once
// What the benchmarks that run on a data folder share: a temporary folder, tables made with the
// index tags the programs give them, the small formatting of generated rows and a document's lines.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/run_state.h"
#include "platform/table/file_io.h"
#include "records/layout.h"

namespace bench {

// A folder "<name>_<pid>" under $TMPDIR (else /tmp), removed with everything in it at the end.
class TempFolder {
  public:
    explicit TempFolder(const std::string& name);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder with its trailing '/', as the tables and core::DataFolder take it.
    std::string prefix() const { return path_.string() + "/"; }

  private:
    std::filesystem::path path_;
};

// A program's state for runs on the data folder `prefix`: the running program, a user, the clock
// fixed on `today` (yyyymmdd) and the table library as the programs set it up; every table and
// file closed at the end.
class DataSession {
  public:
    DataSession(const std::string& prefix, core::ProgramKind program, const std::string& today);
    ~DataSession();
    DataSession(const DataSession&) = delete;
    DataSession& operator=(const DataSession&) = delete;
};

// The table layer's system calls of the timed parts, added up over the iterations.
class CallCount {
  public:
    void start() { before_ = table::IoCalls(); }
    void stop();
    const table::IoCallCounts& total() const { return total_; }
    // The calls of one iteration per `items` (accounts, products ...), all of them or of one kind.
    double per(double iterations, double items) const { return static_cast<double>(total_.Total()) / iterations / items; }
    double per(uint64_t table::IoCallCounts::*kind, double iterations, double items) const {
        return static_cast<double>(total_.*kind) / iterations / items;
    }

  private:
    table::IoCallCounts before_, total_;
};

// The scale data folder (five years of a busy shop, made by `mkdata --scale`), with its trailing
// '/': $CORVA_SCALE_DATA when set; else one made once, by the same code, under
// $TMPDIR/corva-scale<version>-<seed>-<fraction> (fraction from $CORVA_SCALE_FRACTION, else 1) and kept
// for later runs. A workload that writes works on a copy (CopyFolder). Ends the program with a
// message when the folder cannot be made. Call it before a DataSession: making the folder leaves
// the clock on the real date.
std::string ScaleFolder();

// Copies every file of the folder `from` into `to` (created when missing; files there replaced),
// each synced to the disk when `synced`.
void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to, bool synced = false);

// Each iteration of a benchmark's `state`: a fresh copy of the scale folder in a temporary folder
// `name`, a supervisor's session on it dated `today` (yyyymmdd), `ready(prefix)` to prepare the copy,
// all outside the timing, then `timed()` timed with its calls added up in `calls`.
template <class State, class Ready, class Timed>
void OnScaleFolderCopies(State& state, const std::string& name, const std::string& today, CallCount& calls,
                         Ready ready, Timed timed) {
    const std::string scale = ScaleFolder();
    for (auto _ : state) {
        state.PauseTiming();
        {
            TempFolder copy(name);
            CopyFolder(scale, copy.path());
            DataSession session(copy.prefix(), core::ProgramKind::Supervisor, today);
            ready(copy.prefix());
            state.ResumeTiming();
            calls.start();
            timed();
            calls.stop();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

// Creates the table of `layout` in `prefix` with the records `make` gives for 1 .. count, in order,
// then its index with the tags of its index catalogue entry (names matched without regard to case,
// as the layouts and the catalogue spell some of them differently); a table the catalogue does not
// list gets no index.
void MakeTable(const std::string& prefix, const records::Layout& layout, long count,
               const std::function<std::string(long)>& make);
void MakeTable(const std::string& prefix, const records::Layout& layout,
               const std::vector<std::string>& rows);

// Every table of the catalogue of layouts, each empty unless `rows` gives it records.
void MakeAllTables(const std::string& prefix,
                   const std::vector<std::pair<const records::Layout*, std::vector<std::string>>>& rows);

// Writes `bytes` as the whole file at `path` (gst.dat, number.dat ...).
void WriteFile(const std::string& path, const std::string& bytes);

// A document's `lines` product lines, one each at 10.00, cycling over the products "PRD-001" ..
// `products`.
std::vector<std::string> ProductLinesOf(size_t lines, int products);

// A blank record of `layout` filled in by `set(record)`.
template <class Set> std::string Record(const records::Layout& layout, Set set) {
    std::string r = layout.blankRecord();
    set(r);
    return r;
}

// `n` with leading zeros to `width` digits.
std::string Digits(long n, int width);

// `amount` right-aligned with two decimals in `width` characters, as the money fields hold it.
std::string Money(double amount, int width = 10);

} // namespace bench
