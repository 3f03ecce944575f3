/*
 * Creates a data folder in fixed stages: the tables, their rows, the indexes, the plain files, and
 * last the demo documents, which are saved into the folder made by then. Rows come from the caller
 * or from the demo set, and without either the tables stay empty. The first failure ends the run
 * with an error text, leaving what was already written in the folder. The names of finished files
 * gather in the result as the stages go on.
 */
#include "data_folder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "core/maintenance/index_catalogue.h"
#include "core/screen_seams.h"
#include "core/users/stored_password.h"
#include "core/users/user_file.h"
#include "demo_invoices.h"
#include "demo_job_saves.h"
#include "demo_payables.h"
#include "demo_receivables.h"
#include "demo_rows.h"
#include "platform/table/folder_files.h"
#include "platform/table/resolve_data_file.h"
#include "platform/table/table.h"
#include "records/catalogue.h"
#include "records/config1.h"
#include "records/task_elements.h"
#include "records/town.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

// The bytes are the whole content of the file. They may include zero bytes, so take the length
// from the string, not from a terminator.
struct PlainFile {
    std::string name;
    std::string bytes;
};

std::string DefaultTaskElements() {
    std::string text;
    for (size_t k = 0; k < records::kDefaultTaskElements.size(); ++k)
        text += records::TaskElementLineText(static_cast<int>(k + 1), records::kDefaultTaskElements[k]) + "\r\n";
    return text;
}

// The fixed-record files start-up reads.
std::vector<PlainFile> PlainFiles() {
    // Widths count here, blanks included: the GST entry is 4 + 8 + 8 = 20 bytes, and the counters
    // take 80 / 20 = 4 bytes each. The list is built twice in a run, once for its names and once
    // for its contents.
    return {
        // Empty business details and a document layout that prints cleanly.
        {"config1.dat", records::BusinessDetails.blankRecord() + DocumentLayoutRecord()},
        // One GST period: 10 % from 1 July 2000, without end.
        {"gst.dat", std::string("10  ") + "20000701" + std::string(8, ' ')},
        // Twenty document counters, none issued yet.
        {"number.dat", std::string(80, '\0')},
        // The first user: "AD", System Manager, password "demo".
        {core::kUserFileName, core::UserFileLine("AD", core::MakeStoredPassword("demo"), 1)},
        // The task screen's element names and entry columns.
        {"TaskElem.dat", DefaultTaskElements()},
    };
}

// Appends the rows to a table just created, before its index is built.
bool AppendRows(const std::string& prefix, const records::Layout& layout, const std::vector<std::string>& rows) {
    if (rows.empty()) return true;
    table::Code4* code = table::code4initVB();
    // The new table is this run's alone while it fills it: no update needed (table::RequireUpdates).
    table::code4accessMode(code, 1);
    table::Data4* data = table::d4open(code, prefix + layout.name());
    bool ok = data != nullptr;
    // When the table did not open, `ok` is already false and the loop is skipped, but the clean-up
    // below still runs.
    for (size_t i = 0; ok && i < rows.size(); ++i) {
        std::string record = rows[i];
        // Brings the row to exactly the table's record width: a shorter one is filled with blanks,
        // a longer one is cut.
        record.resize(static_cast<size_t>(layout.recordWidth()), ' ');
        // The append has three steps in this order: start a new record, fill its buffer, then
        // write it. The first step that fails stops the remaining rows.
        ok = table::d4appendStart(data, 0) == 0;
        if (ok) {
            table::d4recordLow(data) = record;
            ok = table::d4append(data) == 0;
        }
    }
    table::code4initUndo(code);
    return ok;
}

// The catalogue entry of a table, whatever the letter case of either name.
const core::CatalogueEntry* CatalogueEntryOf(const std::string& tableName) {
    auto lower = [](std::string text) {
        // std::tolower is undefined for negative values, which a plain char above 127 can be; the
        // cast to unsigned char prevents that.
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    for (const core::CatalogueEntry& entry : core::IndexCatalogue(core::CatalogueVariant::Main))
        if (lower(entry.tableName) == lower(tableName)) return &entry;
    return nullptr;
}

// Builds the index file of a table with its catalogue tags, so that every program opens the
// table on a fresh folder before any rebuild. Tables outside the catalogue have none.
bool BuildIndex(const std::string& prefix, const records::Layout& layout, std::vector<std::string>& created) {
    const core::CatalogueEntry* entry = CatalogueEntryOf(layout.name());
    // The town table is in no catalogue, so no rebuild ever makes its index: only this does.
    const bool town = &layout == &records::Town;
    if (!entry && !town) return true;
    // The index takes the catalogue's spelling of the name, which may differ from the table's in
    // letter case.
    const std::string indexName = entry ? entry->tableName : layout.name();
    table::Code4* code = table::code4initVB();
    table::code4safety(code, 0);
    table::Data4* data = table::d4open(code, prefix + layout.name());
    const bool ok =
        data && table::i4create(data, prefix + indexName, entry ? core::TagInfos(*entry) : records::TownTags()) != nullptr;
    table::code4initUndo(code);
    if (ok) created.push_back(indexName + ".tix");
    return ok;
}

} // namespace

DataFolderResult CreateDataFolder(const DataFolderOptions& options) {
    DataFolderResult result;
    if (options.folder.empty()) {
        result.error = "no data folder given";
        return result;
    }
    std::error_code ec;
    fs::create_directories(options.folder, ec);
    if (ec || !fs::is_directory(options.folder)) {
        result.error = "cannot create the folder " + options.folder;
        return result;
    }
    // File names are appended straight to the prefix, so it must end in a slash: "data" becomes
    // "data/", while "data/" stays. back() is valid because an empty folder name was refused
    // above.
    const std::string prefix = options.folder.back() == '/' ? options.folder : options.folder + "/";

    std::vector<std::string> names;
    for (const auto* layout : records::AllTables()) names.push_back(layout->name() + ".dbf");
    for (const auto& f : PlainFiles()) names.push_back(f.name);
    if (!options.overwrite) {
        for (const auto& n : names) {
            if (fs::exists(table::ResolveDataFile(prefix, n))) {
                result.error = n + " already exists in " + options.folder + " (use --force to replace it)";
                return result;
            }
        }
    }

    for (const auto* layout : records::AllTables()) {
        if (table::CreateTable(prefix, layout->name(), layout->dbfFields()) != 0) {
            result.error = "cannot create the table " + layout->name();
            return result;
        }
        result.created.push_back(layout->name() + ".dbf");
    }
    std::vector<PlainFile> files = PlainFiles();
    const DemoData* rows = options.rows;
    // Declared outside the `if` because `rows` may point to it until the rows and files have been
    // taken over. Rows given by the caller win over the demo's own.
    DemoData demoRows;
    if (!rows && options.demo) {
        demoRows = AllDemoData();
        rows = &demoRows;
    }
    if (rows) {
        const DemoData& demo = *rows;
        for (const auto& t : demo.tables) {
            if (!AppendRows(prefix, *t.layout, t.rows)) {
                result.error = "cannot add the demo rows of " + t.layout->name();
                return result;
            }
        }
        for (const auto& d : demo.files) {
            // A file with the same name as one in the list replaces its content instead of being
            // written twice; the comparison is case-sensitive. Other files are added at the end.
            auto same = std::find_if(files.begin(), files.end(), [&](const PlainFile& f) { return f.name == d.name; });
            if (same != files.end()) same->bytes = d.bytes;
            else files.push_back({d.name, d.bytes});
        }
        // This is reached on every demo run, since `rows` is set by then, either to the caller's
        // data or to the demo's. The caller's rows therefore do not keep these two files out.
        if (options.demo) {
            files.push_back({"ccard.dat", DemoCardTypes()});
            files.push_back({"Email Message.txt", DemoStatementMessage()});
        }
    }
    // Runs after all rows are appended, so the tags are built over the filled tables. Tables that
    // got no rows pass through here too.
    for (const auto* layout : records::AllTables()) {
        if (!BuildIndex(prefix, *layout, result.created)) {
            result.error = "cannot build the index of " + layout->name();
            return result;
        }
    }
    for (const auto& f : files) {
        if (!table::ReplaceWholeFile(table::ResolveDataFile(prefix, f.name), f.bytes)) {
            result.error = "cannot write " + f.name;
            return result;
        }
        result.created.push_back(f.name);
    }
    // Each save reports through result.error, and the first that returns false ends the run. An
    // unanswered question becomes an ordinary error result; other exceptions pass on to the
    // caller.
    try {
        if (options.demo && !SaveDemoStockAdjustments(prefix, result.error)) return result;
        if (options.demo && !SaveDemoJobsAndQuotes(prefix, result.error)) return result;
        if (options.demo && !SaveDemoInvoices(prefix, result.error)) return result;
        if (options.demo && !SaveDemoReceivables(prefix, result.error)) return result;
        if (options.demo && !SaveDemoPurchaseOrders(prefix, result.error)) return result;
        if (options.demo && !SaveDemoSupplierInvoices(prefix, result.error)) return result;
        if (options.demo && !SaveDemoSupplierAdjustments(prefix, result.error)) return result;
        if (options.demo && !SaveDemoPayables(prefix, result.error)) return result;
    } catch (const core::UnansweredQuestion& unanswered) {
        result.error = std::string("cannot save the demo documents: ") + unanswered.what();
        return result;
    }
    // Set only here, so every earlier return leaves `ok` false, even when `created` already lists
    // files.
    result.ok = true;
    return result;
}

} // namespace tools
