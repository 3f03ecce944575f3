// dbftool: makes and shows .dbf tables of a data folder.
//   dbftool create FOLDER NAME FIELD:TYPE:LENGTH[:DECIMALS]...
//   dbftool dump TABLE           (also dump FOLDER NAME; the records' texts printed as UTF-8)
//   dbftool check TABLE|FOLDER   (exit 1 on any problem; a folder: each of its tables, and each file
//                                name a link or a directory takes, which every program refuses)
// TABLE is the table's path, ".dbf" optional. The check also says what the next open of a table
// would repair in its data file and its index (made anew from the index catalogue when missing), and
// names each numeric field of a record that holds no number, the amounts the tables keep as text
// included (records/text_numbers.h).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/maintenance/catalogue_repair.h"
#include "platform/table/table.h"
#include "platform/table/table_check.h"
#include "platform/table/table_internal.h"
#include "platform/text/text_bytes.h"
#include "records/text_numbers.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: dbftool create FOLDER NAME FIELD:TYPE:LENGTH[:DECIMALS]...\n"
                         "       dbftool dump TABLE\n"
                         "       dbftool dump FOLDER NAME\n"
                         "       dbftool check TABLE|FOLDER\n");
    return 2;
}

std::string FolderPrefix(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

bool ParseField(const std::string& text, table::DbfField& f) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t colon; (colon = text.find(':', start)) != std::string::npos; start = colon + 1)
        parts.push_back(text.substr(start, colon - start));
    parts.push_back(text.substr(start));
    if (parts.size() < 3 || parts.size() > 4 || parts[1].size() != 1) return false;
    f.name = parts[0];
    f.type = parts[1][0];
    char* end = nullptr;
    f.length = static_cast<int>(std::strtol(parts[2].c_str(), &end, 10));
    if (*end) return false;
    f.decimals = parts.size() == 4 ? static_cast<int>(std::strtol(parts[3].c_str(), &end, 10)) : 0;
    return *end == '\0';
}

int Create(const std::string& folder, const std::string& name, int argc, char** argv) {
    std::vector<table::DbfField> fields;
    for (int i = 0; i < argc; ++i) {
        table::DbfField f;
        if (!ParseField(argv[i], f)) {
            std::fprintf(stderr, "dbftool: bad field \"%s\"\n", argv[i]);
            return 2;
        }
        fields.push_back(f);
    }
    int rc = table::CreateTable(FolderPrefix(folder), name, fields);
    if (rc != 0) std::fprintf(stderr, "dbftool: cannot create %s (error %d)\n", name.c_str(), rc);
    return rc == 0 ? 0 : 1;
}

// A table's path without the ".dbf" the table layer adds.
std::string TablePath(std::string table) {
    if (table.size() > 4 && (table.ends_with(".dbf") || table.ends_with(".DBF")))
        table.resize(table.size() - 4);
    return table;
}

// The files hold Windows-1252; a terminal wants UTF-8.
std::string Utf8(std::string_view windows1252) { return text::AnsiToUtf8(windows1252); }

int Dump(const std::string& table) {
    table::Code4* cb = table::code4initVB();
    table::Data4* d = table::d4open(cb, table);
    if (!d) {
        std::fprintf(stderr, "dbftool: cannot open %s (error %d)\n", table.c_str(),
                     table::code4errorCode(cb, 0));
        table::code4initUndo(cb);
        return 1;
    }
    std::printf("file %s\nrecords %ld, width %d, header %d\n", d->path.c_str(), table::d4recCount(d),
                table::d4recWidth_v(d), d->headerLength);
    for (const table::FieldInfo& f : d->fields)
        std::printf("field %-10s %c %3d %d at %d\n", f.name.c_str(), f.type, f.length, f.decimals,
                    f.offset + 1);
    int rc = table::d4top(d);
    for (; rc == 0; rc = table::d4skip(d, 1))
        std::printf("%6ld |%s|\n", table::d4recNoLow(d), Utf8(table::d4recordLow(d)).c_str());
    if (rc < 0) std::fprintf(stderr, "dbftool: cannot read %s (error %d)\n", table.c_str(), rc);
    table::code4initUndo(cb);
    return rc < 0 ? 1 : 0;
}

bool CheckOne(const std::string& table) {
    table::TableCheck check =
        table::CheckTable(table, records::TextNumberFields(std::filesystem::path(table).filename().string()));
    for (const std::string& p : check.dataProblems)
        std::printf("%s: %s\n", table.c_str(), p.c_str());
    for (const std::string& p : check.indexProblems)
        std::printf("%s: %s\n", table.c_str(), p.c_str());
    if (!check.dataRepairOnOpen.empty()) std::printf("%s: %s\n", table.c_str(), check.dataRepairOnOpen.c_str());
    if (!check.repairOnOpen.empty()) std::printf("%s: %s\n", table.c_str(), check.repairOnOpen.c_str());
    if (check.ok()) std::printf("%s: no problems\n", table.c_str());
    return check.ok();
}

int Check(const std::string& path) {
    if (!std::filesystem::is_directory(path)) return CheckOne(TablePath(path)) ? 0 : 1;
    std::vector<std::string> tables, refused;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        std::string name = entry.path().filename().string();
        std::error_code ec;
        const bool link = entry.is_symlink(ec);
        if (!link && entry.is_regular_file(ec) && name.size() > 4 &&
            (name.ends_with(".dbf") || name.ends_with(".DBF")))
            tables.push_back(TablePath(entry.path().string()));
        // A file's name (an extension after its stem) taken by a link or a directory: every
        // program refuses it. A folder of the data folder ("outbox", a run's ".purge-...") is no
        // such name.
        else if (link || (!entry.is_regular_file(ec) && name.find('.', 1) != std::string::npos))
            refused.push_back(entry.path().string() + ": " +
                              (link                     ? "a symbolic link"
                               : entry.is_directory(ec) ? "a directory"
                                                        : "a special file") +
                              " stands under the name, where every program uses only a plain file");
    }
    std::sort(tables.begin(), tables.end());
    std::sort(refused.begin(), refused.end());
    bool ok = refused.empty();
    for (const std::string& line : refused)
        std::printf("%s\n", line.c_str());
    for (const std::string& table : tables)
        ok = CheckOne(table) && ok;
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    std::string command = argv[1];
    if (command == "check" && argc == 3) {
        // The check names a missing index file of a table the catalogue knows, as the open makes
        // it. Only the check: a dump that found one missing would make it in a live folder.
        core::RepairIndexesFrom(core::CatalogueVariant::Main);
        return Check(argv[2]);
    }
    if (command == "dump" && argc == 3) return Dump(TablePath(argv[2]));
    if (command == "dump" && argc == 4) return Dump(FolderPrefix(argv[2]) + argv[3]);
    if (command == "create" && argc >= 4) return Create(argv[2], argv[3], argc - 4, argv + 4);
    return Usage();
}
