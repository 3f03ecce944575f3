// Fuzzes what the table layer reads from files it did not write: a table's .dbf file (its header,
// field descriptors, records and end) and the index file beside it (its header, tag records and
// pages). An input is a table file, or "CVFZ", the length of the table's name (1 byte) and the name,
// the table's length (4 bytes, little-endian), the table and then its index. The index records the
// fingerprint of the table it was made for, the name included: under that name it is taken as the
// table's own and its stored pages are walked; under another it is rebuilt at the open. Its
// checksums are put right first, so that the walks meet what was done to its pages rather than a
// failed checksum and a rebuild. Each is opened as the programs open a table, repaired as an open
// repairs it, walked and sought along every tag, appended to, rewritten, deleted from, packed and
// checked: nothing may crash, hang, or read or write outside its memory.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/index_internal.h"
#include "platform/table/scratch.h"
#include "platform/table/table.h"
#include "platform/table/table_check.h"

namespace {

constexpr char kPairMagic[4] = {'C', 'V', 'F', 'Z'};
constexpr size_t kIndexHeader = 64, kTagRecord = 256, kMostTags = 15;

// A folder of its own for the process, emptied before every input.
const std::string& Folder() {
    static const std::string folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/corva-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        // Gone when the run ends, so that runs leave no folders behind in the temporary folder.
        static const std::string* made = new std::string(pattern);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*made, ignored);
        });
        return pattern + "/";
    }();
    return folder;
}

void EmptyFolder() {
    DIR* dir = ::opendir(Folder().c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    ::closedir(dir);
    for (const std::string& name : names)
        ::unlink((Folder() + name).c_str());
}

void WriteFile(const std::string& name, std::string_view bytes) {
    const int fd = ::open((Folder() + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) std::abort();
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    ::close(fd);
}

// The names the index header gives its tags, as far as they read.
std::vector<std::string> TagNames(std::string_view index) {
    std::vector<std::string> names;
    for (size_t i = 0; i < kMostTags && kIndexHeader + (i + 1) * kTagRecord <= index.size(); ++i) {
        std::string_view field = index.substr(kIndexHeader + i * kTagRecord, 12);
        names.emplace_back(field.substr(0, field.find('\0')));
    }
    return names;
}

// Walks and seeks along the selected tag (or in record order), with keys taken from the input and
// with those of records met on the way, which reach the leaves' entries.
void Walk(table::Data4* d, std::string_view keys) {
    int steps = 0;
    std::vector<std::string> met;
    std::string key;
    for (int rc = table::d4top(d); rc == table::r4success && steps < 64; rc = table::d4skip(d, 1)) {
        if (steps % 8 == 0 && table::TagKeyOf(table::d4tagSelected(d), table::d4recordLow(d), key))
            met.push_back(key);
        ++steps;
    }
    for (const std::string& k : met)
        if (table::d4seek(d, k) == table::r4success) table::d4skip(d, 1);
    for (int rc = table::d4bottom(d); rc == table::r4success && steps < 128; rc = table::d4skip(d, -1))
        ++steps;
    for (size_t at = 0; at < keys.size() && at < 64; at += 8) {
        table::d4seek(d, keys.substr(at, 8));
        table::d4skip(d, 1);
        table::d4skip(d, -2);
    }
}

// The table's name from the input: a plain file name of letters, digits and underscores, else "t".
std::string TableName(std::string_view name) {
    if (name.empty() || name.size() > 10) return "t";
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return "t";
    return std::string(name);
}

void Exercise(const std::string& name, std::string_view table, std::string_view index) {
    EmptyFolder();
    WriteFile(name + ".dbf", table);
    if (!index.empty()) {
        std::string sealed(index);
        table::SealIndexImage(sealed);
        WriteFile(name + ".tix", sealed);
    }
    table::Code4* cb = table::code4initVB();
    table::code4safety(cb, 0);
    if (table::Data4* d = table::d4open(cb, Folder() + name)) {
        table::d4recCount(d);
        Walk(d, table);
        for (const std::string& name : TagNames(index)) {
            if (table::Tag4* tag = table::d4tag(d, name)) {
                table::d4tagSelect(d, tag);
                Walk(d, index);
            }
        }
        table::d4tagSelect(d, nullptr);
        const size_t width = static_cast<size_t>(std::max(1, table::d4recWidth_v(d)));
        std::string record(table.substr(table.size() > width ? table.size() - width : 0));
        record.resize(width, ' ');
        table::d4appendStart(d, 0);
        table::d4recordLow(d) = record;
        table::d4append(d);
        if (table::d4go(d, 1) == table::r4success) {
            table::d4recordLow(d) = std::string(width, 'x');
            table::d4writeVB(d, 1);
        }
        if (table::d4go(d, 2) == table::r4success) table::d4delete(d);
        table::d4pack(d);
        table::d4close(d);
    }
    table::code4initUndo(cb);
    table::CheckTable(Folder() + name);
}

// The layer driven alone over damaged files: its writes are not a program's updates.
[[maybe_unused]] const bool kAlone = !table::RequireUpdates(false);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The builds' working memory kept from input to input, as a maintenance run keeps it from
    // table to table: taken afresh it costs more than the rest of an input. Never let go: at the
    // process's end the memory it keeps (the thread's) is gone before a static would be.
    [[maybe_unused]] static table::ScratchHold* keep = new table::ScratchHold;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view table = input, index, name;
    if (input.size() >= 5 && input.substr(0, 4) == std::string_view(kPairMagic, 4)) {
        name = input.substr(5, static_cast<unsigned char>(input[4]));
        const std::string_view rest = input.substr(5 + name.size());
        table = index = std::string_view();
        if (rest.size() >= 4) {
            const auto* n = reinterpret_cast<const unsigned char*>(rest.data());
            const size_t length = size_t(n[0]) | size_t(n[1]) << 8 | size_t(n[2]) << 16 | size_t(n[3]) << 24;
            table = rest.substr(4, length);
            index = rest.substr(4 + table.size());
        }
    }
    Exercise(TableName(name), table, index);
    return 0;
}
