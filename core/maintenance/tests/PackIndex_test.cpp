/*
 * Checks the maintenance form against table files on disk: which run the flags choose, what the
 * labels show at each step and what is left in the files afterwards. The first test wraps the
 * status hook to record the labels while the modal form runs; the second calls the pack directly
 * with Busy set and expects nothing to change.
 */
#include "core/maintenance/screens/PackIndex.h"

#include <gtest/gtest.h>

#include "core/run_state.h"
#include "maintenance_fixture.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/testing/ui_driver.h"

namespace {

class PackIndexTest : public maintenance_tests::MaintenanceTest {};

// What the screen showed at each step of a run: the large label and the status line.
struct Shown {
    std::string heading;
    std::string status;
    bool operator==(const Shown&) const = default;
};

TEST_F(PackIndexTest, RunsWhatTheFlagsSayOnFirstShowAndClosesItself) {
    struct Case {
        const char* flags;
        bool packs;
    } cases[] = {{"1", true}, {"3", true}, {"2", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        // Made anew for each case, since a pack in the pass before has removed the deleted
        // customer.
        MakeAllTables({"oTask"});
        MakeTable("customer",
                  {Row("customer", {{"CODE", "000100"}}, true), Row("customer", {{"CODE", "000200"}})});
        folder.writeFile("schedule.dat", "2026010120260102");
        core::MasterRecord = c.flags;

        ui::testing::UiDriver ui;
        core::PackIndex f;
        std::vector<Shown> shown;
        bool statusVisible = false;
        auto show = f.Hooks.showStatus;
        f.Hooks.showStatus = [&](const std::string& text) {
            // The form's own hook goes first, so the labels already hold the new text when they
            // are read.
            show(text);
            shown.push_back({f.Label1(0).Caption(), f.Label1(1).Caption()});
            statusVisible = f.Label1(1).Visible();
        };
        std::string caption;
        ui.ExpectModal("PackIndex", [&](ui::Form& form) { caption = form.Caption(); });
        ui::ShowModal(f);

        EXPECT_FALSE(f.IsLoaded());
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(caption, "Pack / Reindex");
        EXPECT_TRUE(statusVisible);
        // A pack shows 35 tables packed, 43 indexed and two closing lines, 80 in all; a rebuild
        // alone shows 43 and one, 44. oTask has no file here but still counts among the 43.
        ASSERT_EQ(shown.size(), c.packs ? 35u + 43u + 2u : 43u + 1u);
        const std::string status = "Status:   \r";
        if (c.packs) {
            EXPECT_EQ(shown.front(), (Shown{" Packing ...", status + " Packing customer ..."}));
            EXPECT_EQ(shown[34], (Shown{" Packing ...", status + " Packing DelivIns ..."}));
            EXPECT_EQ(shown[35], (Shown{" Rebuilding Indexes ...", status + " Building customer ..."}));
            EXPECT_EQ(shown.back(),
                      (Shown{" Rebuilding Indexes ...", status + " Index Packing / Rebuild Complete."}));
        } else {
            EXPECT_EQ(shown.front(), (Shown{" Rebuilding Indexes ...", status + " Building customer ..."}));
            EXPECT_EQ(shown.back(), (Shown{" Rebuilding Indexes ...", status + " Rebuild Complete."}));
        }
        // Only the pack drops the deleted record; a rebuild leaves both in the data file.
        EXPECT_EQ(Records("customer").size(), c.packs ? 1u : 2u);
        // Each record is eight characters: a pack stamps both, a rebuild alone leaves the first at
        // 20260101.
        EXPECT_EQ(FileBytes("schedule.dat"), std::string(c.packs ? kToday : "20260101") + kToday);
        EXPECT_EQ(core::Busy, 0);
    }
}

TEST_F(PackIndexTest, APackAskedForWhileBusyDoesNothing) {
    MakeAllTables();
    MakeTable("customer", {Row("customer", {{"CODE", "000100"}}, true)});
    core::Busy = 1;
    core::PackIndex f;
    f.Load();
    f.PackFiles();
    EXPECT_EQ(Records("customer").size(), 1u);
    EXPECT_EQ(f.Label1(0).Caption(), "Packing   ......");
    EXPECT_FALSE(f.Label1(1).Visible());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "schedule.dat"));
    EXPECT_EQ(core::Busy, 1);
}

} // namespace
