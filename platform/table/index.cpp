// Index files opened on tables (brought up to date when they fell behind), their tags chosen.

#include <algorithm>
#include <cerrno>

#include "change_record.h"
#include "file_io.h"
#include "index_internal.h"

namespace table {

// Opens an existing index file of ours for the table and reads its tags; nullptr when it is
// missing, foreign, of another version or damaged. The caller holds the table's data lock.
// `unreadable` tells a file that opened but is not an index of ours from one that did not open.
// `missing` tells a file that is not there.
std::unique_ptr<Index4> OpenIndexFileLocked(Data4* d, const std::string& path, bool* unreadable,
                                            bool* missing) {
    auto ix = std::make_unique<Index4>();
    ix->data = d;
    ix->path = path;
    ix->mapRefused = !d->mapped;
    ix->fd = Io().open(path.c_str(), O_RDWR, 0);
    if (missing) *missing = ix->fd < 0 && errno == ENOENT;
    if (unreadable) *unreadable = false;
    if (ix->fd < 0 || !ReadHeadLocked(d)) return nullptr;
    if (int rc = ix->Refresh(); rc != r4success) {
        if (unreadable) *unreadable = rc == e4data;
        return nullptr;
    }
    return ix;
}

namespace {

TagCatalogue catalogue = nullptr;

} // namespace

// The tags the catalogue gives for the table; false when it knows none.
bool CatalogueTags(const Data4* d, std::vector<TagInfo>& infos) {
    return catalogue && catalogue(d->alias, infos) && !infos.empty();
}

// What the log says of an index made from the catalogue, by what was wrong with the file.
const std::string kMadeAnew = "index made anew: there was no index file";
const std::string kUnreadable = "index rebuilt: the index file was not readable";

namespace {

// Writes the index file anew from the tag definitions the catalogue gives for the table, when the
// file under that name is missing or cannot be read as an index (`what` the log line). The caller
// holds the exclusive data lock and has read the header.
std::unique_ptr<Index4> RebuildFromCatalogue(Data4* d, const std::string& path, const std::string& what) {
    std::vector<TagInfo> infos;
    if (!CatalogueTags(d, infos)) return nullptr;
    std::vector<TagDefinition> defs;
    for (const TagInfo& info : infos) {
        TagDefinition def;
        if (!Define(info, d, def)) return nullptr;
        defs.push_back(def);
    }
    // The counter moves first, so that every handle drops what it held of the old file.
    if (!CountChangeLocked(d) || !WriteIndexFile(d, path, defs)) return nullptr;
    NoteIndexBuilt(d);
    TableWritten(d);
    ForgetAsRead(d);
    ReportRepair(d, what);
    return OpenIndexFileLocked(d, path);
}

// Opens the index file on the table, bringing it up to date first when it has fallen behind the
// table or cannot be trusted. A clean open costs the header reads only; a repair takes the
// exclusive lock, and an index that cannot be repaired is not opened.
std::unique_ptr<Index4> OpenIndexFile(Data4* d, const std::string& path) {
    std::unique_ptr<Index4> ix;
    bool unreadable = false, missing = false;
    {
        DataLock lock(d, false);
        if (!lock) {
            SetError(d, e4lock);
            return nullptr;
        }
        ix = OpenIndexFileLocked(d, path, &unreadable, &missing);
        if (ix && ix->Current()) return ix;
        std::vector<TagInfo> known;
        if (!ix && !unreadable && !(missing && CatalogueTags(d, known))) return nullptr;
    }
    DataLock lock(d, true);
    if (!lock) {
        SetError(d, e4lock);
        return nullptr;
    }
    if (!ReadHeadLocked(d)) return nullptr;
    // A file missing before the lock may have been made by another desk meanwhile.
    if (!ix && missing) ix = OpenIndexFileLocked(d, path, &unreadable, &missing);
    if (!ix || ix->Refresh() != r4success) {
        if (!ix && !unreadable && !missing) return nullptr;
        ix = RebuildFromCatalogue(d, path, ix || unreadable ? kUnreadable : kMadeAnew);
        if (!ix) SetError(d, e4data);
        return ix;
    }
    if (!ix->Current())
        if (int rc = ix->CatchUp(); rc != r4success) {
            SetError(d, rc);
            return nullptr;
        }
    return ix;
}

} // namespace

// ---- the calls

Index4* i4open(Data4* d, std::string_view folderAndName) {
    if (!d) return nullptr;
    std::string path = IndexPath(folderAndName);
    for (auto& o : d->observers)
        if (auto* ix = static_cast<Index4*>(o.get()); ix->path == path) return ix;
    std::unique_ptr<Index4> ix = OpenIndexFile(d, path);
    if (!ix) {
        SetError(d, e4open);
        return nullptr;
    }
    Index4* raw = ix.get();
    d->observers.push_back(std::move(ix));
    ForgetAsRead(d);
    return raw;
}

int i4close(Index4* index) {
    if (!index) return e4parameter;
    Data4* d = index->data;
    if (d->selected && d->selected->index == index) d->selected = nullptr;
    d->ahead.Drop();
    ForgetAsRead(d);
    auto& obs = d->observers;
    obs.erase(std::remove_if(obs.begin(), obs.end(), [&](auto& o) { return o.get() == index; }), obs.end());
    return r4success;
}

bool AutoOpenIndex(Data4* d) {
    std::string folder, name;
    SplitPath(d->path, folder, name);
    name = d->alias + kExtension;
    std::string path = ResolveDataFile(folder, name);
    struct stat st;
    std::vector<TagInfo> known;
    if (::stat(path.c_str(), &st) != 0 && !CatalogueTags(d, known)) return true;
    if (auto ix = OpenIndexFile(d, path)) {
        d->observers.push_back(std::move(ix));
        return true;
    }
    // An index that could not be locked to be brought up to date is never used stale.
    return d->code->errorCode != e4lock;
}

void SetTagCatalogue(TagCatalogue given) {
    catalogue = given;
}

Tag4* d4tag(Data4* d, std::string_view name) {
    if (!d) return nullptr;
    std::string wanted = Upper(name);
    for (auto& o : d->observers)
        for (auto& tag : static_cast<Index4*>(o.get())->tags)
            if (!tag->gone && tag->def.info.name == wanted) return tag.get();
    SetError(d, e4tagName);
    return nullptr;
}

int d4tagSelect(Data4* d, Tag4* tag) {
    if (!d) return e4parameter;
    if (tag && tag->index->data != d) return SetError(d, e4parameter);
    d->selected = tag;
    NoteRecordPosition(d);
    return r4success;
}

Tag4* d4tagSelected(Data4* d) {
    return d ? d->selected : nullptr;
}

bool TagKeyOf(const Tag4* tag, std::string_view record, std::string& key) {
    if (!tag || !InTag(tag->def, record)) return false;
    key.resize(static_cast<size_t>(tag->def.keyWidth));
    BuildKeyInto(tag->def.pieces, record, key.data());
    return true;
}

void NoteRecordPosition(Data4* d) {
    if (d->selected && !d->eof && d->recNo >= 1) d->tagKey = BuildKey(d->selected->def.pieces, d->record);
}

int MoveTableInto(std::string_view from, std::string_view name, std::string_view to) {
    const FileOps& io = Io();
    const std::string base(name);
    const std::string fromData = std::string(from) + base + ".dbf";
    const std::string toData = ResolveDataFile(to, base + ".dbf");
    if (io.rename(fromData.c_str(), toData.c_str()) != 0) return e4write;
    const std::string fromIndex = std::string(from) + base + kExtension;
    const std::string toIndex = ResolveDataFile(to, base + kExtension);
    if (io.rename(fromIndex.c_str(), toIndex.c_str()) != 0) return e4write;
    const std::string folder = to.empty() ? std::string(".") : std::string(to);
    const int dir = io.open(folder.c_str(), O_RDONLY | O_DIRECTORY, 0);
    if (dir >= 0) {
        io.fsync(dir);
        io.close(dir);
    }
    return r4success;
}

} // namespace table
