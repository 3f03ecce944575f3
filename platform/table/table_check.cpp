/*
 * Opens one table through an instance of its own, reads its header, records and index, and returns
 * in words what is wrong and what the next open would mend. CheckTable drives the work: it settles
 * the record count first, then loads the records in one read, and the flag, number and index
 * checks all work on that copy. A failure usually adds a problem and lets the later checks go on;
 * only a table that does not open ends the check early.
 */
#include "table_check.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include <sys/stat.h>

#include "file_end.h"
#include "file_io.h"
#include "index_internal.h"
#include "resolve_data_file.h"
#include "table_internal.h"

namespace table {
namespace {

// All blanks pass at once. Otherwise " -12.50 " passes, while "1 2" fails on what follows the
// blank, "1.2.3" on its second point, and "-" or "." for want of a digit.
bool HoldsNumber(std::string_view text) {
    size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return true;
    if (text[i] == '-' || text[i] == '+') ++i;
    bool digits = false, point = false;
    for (; i < text.size() && text[i] != ' '; ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            digits = true;
        else if (text[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits && text.find_first_not_of(' ', i) == std::string_view::npos;
}

// Compares without regard to letter case. The casts matter because toupper is undefined for a
// negative char, which a byte above 0x7F can be.
bool Named(const std::vector<std::string>& names, const std::string& field) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) {
        return n.size() == field.size() && std::equal(n.begin(), n.end(), field.begin(), [](char a, char b) {
                   return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
               });
    });
}

// Names each numeric field of a live record that does not hold a number.
void CheckNumbers(const Data4* d, const std::string& data, long count, const std::vector<std::string>& textNumbers,
                  std::vector<std::string>& problems) {
    // The fields are picked once, before the records are walked. A character field joins them only
    // when the caller named it.
    std::vector<const FieldInfo*> numeric;
    for (const FieldInfo& f : d->fields)
        if (f.type == 'N' || f.type == 'F' || (f.type == 'C' && Named(textNumbers, f.name))) numeric.push_back(&f);
    for (long r = 0; r < count; ++r) {
        const std::string_view record(data.data() + static_cast<size_t>(r) * d->recordWidth,
                                      static_cast<size_t>(d->recordWidth));
        // A deleted record may hold anything in its fields.
        if (record[0] == '*') continue;
        for (const FieldInfo* f : numeric) {
            const std::string_view text = record.substr(static_cast<size_t>(f->offset), static_cast<size_t>(f->length));
            if (HoldsNumber(text)) continue;
            std::string shown(text);
            // Control bytes would break up the message, so they show as '?'; the record itself is
            // untouched.
            for (char& c : shown)
                if (static_cast<unsigned char>(c) < 0x20) c = '?';
            problems.push_back("record " + std::to_string(r + 1) + ", field " + f->name + " (" +
                               std::to_string(f->length) + " wide): \"" + shown + "\" is not a number");
        }
    }
}

// What stands under `path` when something other than a plain file does (a link, a directory),
// which every program refuses; else empty.
std::string NotAFile(const std::string& path) {
    const char* what = NotAPlainFileAt(path);
    return what ? what : "";
}

std::string Refused(const std::string& what) {
    return what + " stands under its name, where every program uses only a plain file";
}

} // namespace

TableCheck CheckTable(std::string_view folderAndName, const std::vector<std::string>& textNumbers) {
    TableCheck out;
    Code4* cb = code4initVB();
    code4autoOpen(cb, 0);
    // Must be cleared before d4open, or the open could mend the very damage that is to be
    // reported.
    cb->repairOnOpen = false;
    std::string folder, file;
    SplitPath(folderAndName, folder, file);
    const std::string dataPath = ResolveDataFile(folder, file + ".dbf");
    Data4* d = d4open(cb, folderAndName);
    if (!d) {
        // The most specific reason wins: something other than a plain file, then the open's own
        // account of the header, then the bare error code.
        if (const std::string what = NotAFile(dataPath); !what.empty()) {
            out.dataProblems.push_back("the table cannot be opened: " + Refused(what));
        } else if (!cb->openProblem.empty()) {
            out.dataProblems.push_back("the table cannot be opened: " + cb->openProblem);
            out.dataRepairOnOpen = "the next open refuses the table for that";
        } else {
            out.dataProblems.push_back("the table cannot be opened (error " +
                                       std::to_string(code4errorCode(cb, 0)) + ")");
        }
        code4initUndo(cb);
        return out;
    }
    auto& problems = out.dataProblems;
    std::vector<std::string> nextOpen;
    // Non-zero here means that the header's stated length disagrees with its field list. The reads
    // below go by headerLength, the length from the field list.
    if (d->statedHeaderLength != 0) {
        const std::string listed = std::to_string(d->headerLength);
        problems.push_back("the header gives its length as " + std::to_string(d->statedHeaderLength) +
                           " bytes, its field list " + listed);
        nextOpen.push_back("reads the records from byte " + listed + " on and writes " + listed + " into the header");
    }
    std::string data;
    long count = 0;
    uint64_t changes = 0;
    struct stat st;
    // The index is read under the same lock as the records, so that no write comes between them.
    if (!LockByte(d->fd, kDataLock, false, true))
        problems.push_back("the table cannot be locked for reading");
    // Long enough to reach the end of the 8-byte change counter, so that the record count at byte
    // 4 and the counter come from one read.
    unsigned char fixed[kChangesOffset + 8];
    if (!ReadAt(d->fd, fixed, sizeof fixed, 0) || Io().fstat(d->fd, &st) != 0) {
        problems.push_back("the header cannot be read");
    } else {
        count = static_cast<long>(GetU32(fixed + 4));
        changes = GetU64(fixed + kChangesOffset);
        FileEnd end;
        // From here on count may change: when the end is not sound, the whole records found
        // replace the header's number.
        if (!ExamineFileEnd(d->fd, d->headerLength, d->recordWidth, count, st.st_size, end)) {
            problems.push_back("the end of the file cannot be read");
        } else if (!end.Sound()) {
            for (const std::string& p : end.Problems())
                problems.push_back(p);
            const std::string next = end.NextOpen(d->path.substr(folder.size()));
            // Keeps only the words after "open ", since the loop below puts its own opening before
            // the joined steps: "the next open raises the count to 7" becomes "raises the count to
            // 7".
            nextOpen.push_back(next.substr(next.find("open ") + 5));
            // The index is checked against what the open leaves.
            count = end.whole;
        }
        data.resize(static_cast<size_t>(count) * static_cast<size_t>(d->recordWidth));
        if (!ReadAt(d->fd, data.data(), data.size(), d->headerLength)) {
            problems.push_back("the records cannot be read");
            // Data and count are emptied together, because the loops below index data by count and
            // would otherwise run past its end.
            data.clear();
            count = 0;
        }
    }
    // Record r starts at r times the record width, with its flag as the first byte. Messages
    // number records from 1, so r = 0 is reported as record 1.
    for (long r = 0; r < count; ++r) {
        unsigned char flag = static_cast<unsigned char>(data[static_cast<size_t>(r) * d->recordWidth]);
        if (flag != ' ' && flag != '*') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", flag);
            problems.push_back("record " + std::to_string(r + 1) + " has the deletion flag " + hex);
        }
    }
    // Two steps read as "the next open reads the records from ..., then raises the count to 7";
    // with none the text stays empty.
    for (size_t i = 0; i < nextOpen.size(); ++i)
        out.dataRepairOnOpen += (i == 0 ? "the next open " : ", then ") + nextOpen[i];
    CheckNumbers(d, data, count, textNumbers, problems);
    if (const std::string what = NotAFile(PartialFilePath(d->path)); !what.empty())
        problems.push_back(PartialFilePath(d->path).substr(folder.size()) + ": " + Refused(what));
    const std::string indexPath = ResolveDataFile(folder, d->alias + kExtension);
    // Anything but a plain file is reported and not read as an index.
    if (const std::string what = NotAFile(indexPath); !what.empty())
        out.indexProblems.push_back("index: " + Refused(what));
    else
        CheckIndexFile(d, data, count, changes, out.indexProblems, out.repairOnOpen);
    // Held until the index check is done. The unlock needs the table's descriptor, so it comes
    // before the instance is released, which closes the table.
    UnlockByte(d->fd, kDataLock);
    code4initUndo(cb);
    return out;
}

} // namespace table
