#pragma once
// The files of an import run: the input file read line by line, and NotFound.txt, which receives
// the lines that could not be applied.
#include <cstdio>
#include <optional>
#include <string>

namespace data_import {

// Reads a text file line by line: CR LF, LF or a lone CR ends a line, a last line without an end
// is read too, and a leading UTF-8 byte-order mark is dropped. Bytes pass unchanged.
class ImportFileReader {
  public:
    ImportFileReader() = default;
    ~ImportFileReader();
    ImportFileReader(const ImportFileReader&) = delete;
    ImportFileReader& operator=(const ImportFileReader&) = delete;

    bool Open(const std::string& path);
    void Close();

    enum class Next { Line, End, Failed };
    // The next line into `line`, without its end.
    Next Read(std::string& line);

  private:
    // Reads more of the file after what is still unread; false at its end or on an error.
    bool Fill();

    std::FILE* file_ = nullptr;
    std::string buffer_;
    size_t position_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;
};

// NotFound.txt of the data folder: emptied when opened, each line added with CR LF and flushed,
// so that what it holds always matches the lines handled so far.
class NotFoundFile {
  public:
    NotFoundFile() = default;
    ~NotFoundFile();
    NotFoundFile(const NotFoundFile&) = delete;
    NotFoundFile& operator=(const NotFoundFile&) = delete;

    static constexpr const char* kName = "NotFound.txt";

    // False when it cannot be created.
    bool Open();
    // False when the line could not be written.
    bool Add(const std::string& line);
    bool Close();

  private:
    std::FILE* file_ = nullptr;
};

// The regular file at `path`, its name matched without regard to letter case in its folder.
std::optional<std::string> FindImportFile(const std::string& path);

} // namespace data_import
