#include "table_check.h"

#include <cstdio>

#include "file_end.h"
#include "file_io.h"
#include "table_internal.h"

namespace table {

TableCheck CheckTable(std::string_view folderAndName) {
    TableCheck out;
    Code4* cb = code4initVB();
    code4autoOpen(cb, 0);
    cb->repairOnOpen = false;
    Data4* d = d4open(cb, folderAndName);
    if (!d) {
        out.dataProblems.push_back("the table cannot be opened (error " +
                                   std::to_string(code4errorCode(cb, 0)) + ")");
        code4initUndo(cb);
        return out;
    }
    auto& problems = out.dataProblems;
    std::string data;
    long count = 0;
    uint64_t changes = 0;
    struct stat st;
    // The index is read under the same lock as the records, so that no write comes between them.
    if (!LockByte(d->fd, kDataLock, false, true))
        problems.push_back("the table cannot be locked for reading");
    unsigned char fixed[kChangesOffset + 8];
    if (!ReadAt(d->fd, fixed, sizeof fixed, 0) || Io().fstat(d->fd, &st) != 0) {
        problems.push_back("the header cannot be read");
    } else {
        count = static_cast<long>(GetU32(fixed + 4));
        changes = GetU64(fixed + kChangesOffset);
        FileEnd end;
        if (!ExamineFileEnd(d->fd, d->headerLength, d->recordWidth, count, st.st_size, end)) {
            problems.push_back("the end of the file cannot be read");
        } else if (!end.Sound()) {
            for (const std::string& p : end.Problems())
                problems.push_back(p);
            std::string folder, file;
            SplitPath(d->path, folder, file);
            out.dataRepairOnOpen = end.NextOpen(file);
            // The index is checked against what the open leaves.
            count = end.whole;
        }
        data.resize(static_cast<size_t>(count) * static_cast<size_t>(d->recordWidth));
        if (!ReadAt(d->fd, data.data(), data.size(), d->headerLength)) {
            problems.push_back("the records cannot be read");
            data.clear();
            count = 0;
        }
    }
    for (long r = 0; r < count; ++r) {
        unsigned char flag = static_cast<unsigned char>(data[static_cast<size_t>(r) * d->recordWidth]);
        if (flag != ' ' && flag != '*') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", flag);
            problems.push_back("record " + std::to_string(r + 1) + " has the deletion flag " + hex);
        }
    }
    CheckIndexFile(d, data, count, changes, out.indexProblems, out.repairOnOpen);
    UnlockByte(d->fd, kDataLock);
    code4initUndo(cb);
    return out;
}

} // namespace table
