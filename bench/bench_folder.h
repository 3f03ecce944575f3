#pragma once
// What the benchmarks that run on a data folder share: a temporary folder, tables made with the
// index tags the programs give them, the small formatting of generated rows and a document's lines.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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

// Clears the document lines on screen and fills the first `lines` product lines, one each at 10.00,
// cycling over the products "PRD-001" .. `products`.
void FillProductLines(size_t lines, int products);

// `n` with leading zeros to `width` digits.
std::string Digits(long n, int width);

// `amount` right-aligned with two decimals in `width` characters, as the money fields hold it.
std::string Money(double amount, int width = 10);

} // namespace bench
