// Links and directories planted in the shared data folder under each name the table layer writes,
// beside files outside the folder: an open of the table, a program's start, an update, a pack and an
// index rebuild leave every file outside byte for byte, leave what was planted in the folder, and
// say the refusal in the folder's log (or on standard error when the log's own name is planted).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "core/document_counters.h"
#include "core/maintenance/maintenance_runs.h"
#include "core/numbered_files.h"
#include "core/update_lock.h"
#include "maintenance_fixture.h"
#include "platform/table/table.h"
#include "testing/crash_at_every_call.h"
#include "testing/engine_message_hook.h"
#include "testing/temp_data_folder.h"

namespace {

namespace fs = std::filesystem;

struct Planted {
    std::string name;
    bool directory; // else a symbolic link to a file outside the folder
};

void PrintTo(const Planted& p, std::ostream* out) {
    *out << (p.directory ? "a directory" : "a link") << " as " << p.name;
}

// The test's name, the same in every process (the process number in a name is written "pid").
std::string PrintName(const ::testing::TestParamInfo<Planted>& info) {
    std::string name = info.param.name;
    const std::string pid = std::to_string(::getpid());
    if (const size_t at = name.find(pid); at != std::string::npos) name.replace(at, pid.size(), "pid");
    std::string out;
    for (char c : name)
        out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out + (info.param.directory ? "_directory" : "_link");
}

std::vector<Planted> Cases() {
    const std::string pid = std::to_string(::getpid());
    std::vector<Planted> cases;
    for (const std::string& name :
         {std::string("reps.dbf"), std::string("reps.tix"), std::string("reps.dbf.partial"),
          "reps.dbf." + pid + ".pack", "reps.tix." + pid + ".tmp", std::string("Changes.dat"),
          std::string("Update.jnl"), std::string("Update.tst"), std::string("number.dat"),
          std::string("schedule.dat"), std::string("TableRepair.log")})
        for (bool directory : {false, true})
            cases.push_back({name, directory});
    return cases;
}

class PlantedNamesTest : public maintenance_tests::MaintenanceTest,
                         public ::testing::WithParamInterface<Planted> {
  protected:
    // Every table of the catalogue, reps with a record to pack away and bytes after its end mark
    // that its first open moves aside.
    void SetUp() override {
        MaintenanceTest::SetUp();
        MakeAllTables();
        MakeTable("reps", {Row("reps", {{"CODE", "R1"}, {"NAME", "Kept"}}),
                           Row("reps", {{"CODE", "R2"}, {"NAME", "Gone"}}, true)});
        const std::string table = FileBytes("reps.dbf");
        folder.writeFile("reps.dbf", table + "left by another program");
        outside.writeFile("target", "a file of the desk's user, outside the data folder");
        outside.writeFile("profile", "another");
    }

    void Plant(const Planted& p) {
        const fs::path at = folder.path() / p.name;
        fs::remove(at);
        if (p.directory) {
            fs::create_directory(at);
            std::ofstream(at / "keep") << "kept";
        } else {
            fs::create_symlink(outside.path() / "target", at);
        }
    }

    // What each program does with the folder, each step going on whatever the one before did.
    void Work() {
        testing_support::EngineMessageHook answers([](std::string_view) { return core::vbOK; });
        {
            table::Code4* cb = table::code4initVB();
            table::code4autoOpen(cb, 0);
            if (table::Data4* d = table::d4open(cb, folder.prefix() + "reps"))
                table::i4open(d, folder.prefix() + "reps");
            table::code4initUndo(cb);
        }
        core::RollBackInterruptedUpdate();
        endStatus.reset();
        core::LockUpdates();
        if (core::IsFileOpen(core::kUpdateLockFile)) {
            core::NextNumber(1, 1);
            table::Code4* cb = table::code4initVB();
            if (table::Data4* d = table::d4open(cb, folder.prefix() + "reps")) {
                table::i4open(d, folder.prefix() + "reps");
                table::d4appendStart(d, 0);
                table::d4recordLow(d) = Row("reps", {{"CODE", "R3"}, {"NAME", "Saved"}});
                table::d4append(d);
            }
            table::code4initUndo(cb);
            core::CloseFile(core::kUpdateLockFile);
        }
        endStatus.reset();
        core::PackTables(core::CatalogueVariant::Main, {});
        endStatus.reset();
        core::RebuildIndexes(core::CatalogueVariant::Main, {});
        endStatus.reset();
        core::RollBackInterruptedUpdate();
    }

    // Whether the folder still holds a directory with the planted file in it, under any name.
    bool PlantedDirectoryKept() const {
        for (const auto& e : fs::directory_iterator(folder.path()))
            if (!e.is_symlink() && e.is_directory() && fs::exists(e.path() / "keep")) return true;
        return false;
    }
    bool PlantedLinkKept() const {
        for (const auto& e : fs::directory_iterator(folder.path()))
            if (e.is_symlink() && fs::read_symlink(e.path()) == outside.path() / "target") return true;
        return false;
    }

    testing_support::TempDataFolder outside;
};

TEST_P(PlantedNamesTest, NothingOutsideTheFolderChangesAndTheRefusalIsLogged) {
    const Planted& p = GetParam();
    Plant(p);
    const testing_support::FolderBytes before = testing_support::ReadFolder(outside.path());
    ::testing::internal::CaptureStderr();
    Work();
    const std::string stderrText = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(testing_support::FolderDifferences(before, testing_support::ReadFolder(outside.path())), "");
    // A planted directory stays; a link stays too, but where a file of the table layer took its
    // name by a rename (an index built anew), which replaces the link itself.
    if (p.directory) {
        EXPECT_TRUE(PlantedDirectoryKept());
    } else if (p.name != "reps.tix") {
        EXPECT_TRUE(PlantedLinkKept());
    }
    const std::string refusal =
        p.name + ": refused: " + (p.directory ? "a directory" : "a symbolic link") + " stands under the name";
    if (p.name == "TableRepair.log") {
        EXPECT_NE(stderrText.find(refusal), std::string::npos) << stderrText;
    } else {
        const std::string log = folder.readFile("TableRepair.log");
        // The journal's name is set aside at the first start, which says so in its own words.
        const std::string said =
            p.name == "Update.jnl"
                ? std::string("Update.jnl: ") + (p.directory ? "a directory" : "a symbolic link") +
                      " stands under the journal's name; not applied, kept as Update.jnl."
                : refusal;
        EXPECT_NE(log.find(said), std::string::npos) << log;
    }
    // The table's records are as the work left them: the saved one, where the name let it be saved.
    if (p.name != "reps.dbf") {
        const std::vector<std::string> records = Records("reps");
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records[0], Row("reps", {{"CODE", "R1"}, {"NAME", "Kept"}}));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryNameTheLayerWrites, PlantedNamesTest, ::testing::ValuesIn(Cases()), PrintName);

} // namespace
