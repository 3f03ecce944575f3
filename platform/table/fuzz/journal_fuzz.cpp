// The fuzz target over the rollback's reading of a journal (libFuzzer). Each input is made into a
// journal of a fresh data folder, its header and every record's checksum made right so that the
// reader goes past them, and rolled back there. Whatever the journal says, nothing beside the data
// folder may change, nor the folder's directory or a link planted in it; the rollback either
// completes or sets the journal aside, never stopping on what the journal itself asks (in this
// folder nothing else can stop it: no disk fills, every file may be written); and a journal set
// aside leaves every file of the folder as it was. The run aborts when one of these fails. The
// corpus kept beside it (journal_corpus, made by make_corpus) holds journals with every kind of
// record, names that pass and names that fail, offsets and lengths at their bounds and beyond what
// a file could have held, in the form an input takes.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/table/journal.h"
#include "platform/table/journal_format.h"

namespace {

namespace fs = std::filesystem;
namespace jf = table::journal_format;

const std::string kOutside = "beside the data folder";

fs::path Root() {
    static const fs::path root = [] {
        std::string pattern = (fs::temp_directory_path() / "journal-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        // Gone when the run ends, so that runs leave no folders behind in the temporary folder.
        static const std::string* made = new std::string(pattern);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(*made, ignored);
        });
        return fs::path(pattern);
    }();
    return root;
}

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The input as a journal of the folder with inode `folderId`: the first 256 bytes its header, the
// rest records (kind, name length, number, data length, a checksum made right here, the name, the
// data) whose lengths are cut to what the input holds: names to 511 bytes, so that one longer than
// a file's name may be is reached, data to 4095; the number (an offset, a length) as it is.
std::string Sealed(const uint8_t* data, size_t size, uint64_t folderId) {
    std::string out(jf::kHeaderBytes, '\0');
    std::memcpy(out.data(), data, std::min(size, jf::kHeaderBytes));
    auto* h = reinterpret_cast<unsigned char*>(out.data());
    std::memcpy(h, jf::kMagic, sizeof jf::kMagic);
    table::PutU32(h + 8, jf::kVersion);
    table::PutU64(h + jf::kFolderAt, folderId);
    jf::SealHeader(h);
    const uint64_t nonce = table::GetU64(h + jf::kNonceAt);
    for (size_t at = jf::kHeaderBytes; at + jf::kRecordHead <= size;) {
        const unsigned char* head = data + at;
        const size_t left = size - at - jf::kRecordHead;
        const size_t nameLength = std::min<size_t>(table::GetU32(head + 4) % 512, left);
        const size_t dataLength = std::min<size_t>(table::GetU64(head + 16) % 4096, left - nameLength);
        const char* body = reinterpret_cast<const char*>(head + jf::kRecordHead);
        jf::AddRecord(out, nonce, static_cast<jf::Kind>(table::GetU32(head)),
                      std::string_view(body, nameLength), table::GetU64(head + 8), body + nameLength,
                      dataLength);
        at += jf::kRecordHead + nameLength + dataLength;
    }
    return out;
}

// Every name of the folder but the journal's and the log's, with what stands there.
std::map<std::string, std::string> Files(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(table::kJournalName, 0) == 0 || name == "TableRepair.log") continue;
        files[name] = e.is_symlink(ec)        ? "-> " + fs::read_symlink(e.path(), ec).string()
                      : e.is_directory(ec)    ? "(folder)"
                      : e.is_regular_file(ec) ? Read(e.path())
                                              : "(special)";
    }
    return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path root = Root(), folder = root / "data";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder / "sub");
    Write(root / "outside", kOutside);
    Write(folder / "a.dbf", std::string(300, 'a'));
    Write(folder / "b.dat", "b");
    Write(folder / "sub" / "c.dat", "c");
    fs::create_symlink("../outside", folder / "link.dat");
    // A table's name taken by a directory, met by the rollback as it locks the tables.
    fs::create_directories(folder / "D.DBF");
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0) std::abort();
    Write(folder / table::kJournalName, Sealed(data, size, static_cast<uint64_t>(st.st_ino)));
    const auto before = Files(folder);
    const table::JournalRecovery recovery = table::RecoverJournal(folder.string() + "/");
    if (recovery.outcome == table::JournalRecovery::Failed) {
        std::fprintf(stderr, "The rollback stopped on the journal's own values: %s\n",
                     recovery.message.c_str());
        std::abort();
    }
    if (recovery.outcome == table::JournalRecovery::SetAside && Files(folder) != before) {
        std::fprintf(stderr, "A journal set aside changed the folder: %s\n", recovery.message.c_str());
        std::abort();
    }
    size_t entries = 0;
    for (const auto& e : fs::directory_iterator(root)) {
        (void)e;
        ++entries;
    }
    if (entries != 2 || Read(root / "outside") != kOutside || Read(folder / "sub" / "c.dat") != "c" ||
        fs::read_symlink(folder / "link.dat", ec) != "../outside" || !fs::is_directory(folder / "D.DBF", ec))
        std::abort();
    return 0;
}
