#include "core/lines_by_owner.h"

#include "catalogue_tables.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "data_folder_fixture.h"
#include "platform/table/file_io.h"
#include "records/invprod.h"
#include "records/task.h"

using testing_support::Record;

namespace {

constexpr int kSlot = 1;
constexpr int kOtherTagSlot = 2;

std::string Task(const std::string& job, const std::string& number, const std::string& description,
                 bool deleted = false) {
    std::string r = Record(records::Task, {{"JOBNUM", job}, {"TASKNUM", number}, {"DESCRIPTN", description}});
    if (deleted) r[0] = '*';
    return r;
}

std::string ProductLine(const std::string& invoice, const std::string& product, bool deleted = false) {
    std::string r = Record(records::Invprod, {{"INVNUM", invoice}, {"PRODCODE", product}});
    if (deleted) r[0] = '*';
    return r;
}

// What a run's walk gives: the seek of the owner along the selected tag, then every record while
// the owner field holds it.
std::vector<std::string> Walked(int slot, const std::string& owner, int position, int width) {
    std::vector<std::string> lines;
    table::Data4* d = core::Slot(slot);
    for (int rc = table::d4seek(d, owner); core::Positioned(rc); rc = table::d4skip(d, 1)) {
        const std::string line = core::GetRecord(slot);
        if (records::Mid(line, position, width) != owner) break;
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> Given(core::LinesByOwner& lines, const std::string& owner) {
    std::vector<std::string> given;
    lines.ForEach(owner, [&](const std::string& line) { given.push_back(line); });
    return given;
}

std::uint64_t Calls() {
    return table::IoCalls().Total();
}

class LinesByOwnerTest : public core_tests::DataFolderTest {
  protected:
    void TearDown() override {
        core::CloseAllTables();
        DataFolderTest::TearDown();
    }

    // Every owner asked of a helper that reads the table whole after `readWholeAfter` owners gives
    // the walk's lines (cut to `keptWidth`); once read whole, no owner costs a call.
    void ExpectTheWalk(const std::vector<std::string>& owners, const records::Field& owner,
                       std::size_t keptWidth = 0) {
        std::vector<std::vector<std::string>> walked;
        for (const std::string& o : owners) {
            walked.push_back(Walked(kSlot, o, owner.position, owner.length));
            if (keptWidth > 0)
                for (std::string& line : walked.back())
                    line.resize(keptWidth);
        }
        for (std::size_t readWholeAfter : {std::size_t{0}, std::size_t{3}, std::size_t{1000}}) {
            SCOPED_TRACE(readWholeAfter);
            core::LinesByOwner lines(kSlot, owner.position, owner.length, keptWidth, readWholeAfter);
            for (std::size_t i = 0; i < owners.size(); ++i) {
                SCOPED_TRACE("owner \"" + owners[i] + "\"");
                const std::uint64_t before = Calls();
                EXPECT_EQ(Given(lines, owners[i]), walked[i]);
                if (i > readWholeAfter) {
                    EXPECT_EQ(Calls(), before) << "read whole, no seek";
                }
            }
        }
    }
};

// Tasks of jobs out of record order, under JOBNUM+TASKNUM with deleted records left out: each
// job's tasks by task number, the same task number twice in record order, a job whose only task
// is deleted, a job with none, and owners of other lengths.
TEST_F(LinesByOwnerTest, TasksComeInTheOrderOfTheirTag) {
    core_tests::MakeCatalogueTable(
        folder.prefix(), records::Task,
        {Task("00000007", "02", "seven b"), Task("00000003", "01", "three a"),
         Task("00000007", "01", "seven a"), Task("00000005", "01", "five gone", true),
         Task("00000003", "03", "three c"), Task("00000007", "02", "seven b again"),
         Task("00000003", "02", "three b, deleted", true), Task("00000012", "01", "twelve"),
         Task("00000003", "02", "three b"), Task("", "01", "no job"),
         Task("00000007", "01", "seven a again")});
    core::OpenTable("task", kSlot, "JOBNUM", kSlot);
    const std::vector<std::string> owners = {"00000003", "00000007", "00000005",  "00000004", "00000012",
                                             "00000007", "0000000",  "000000033", "",         "        ",
                                             "00000003", "00000099", "00000001"};
    ASSERT_EQ(Walked(kSlot, "00000007", 2, 8).size(), 4u);
    ASSERT_EQ(records::Task.get(Walked(kSlot, "00000007", 2, 8)[1], "DESCRIPTN").substr(0, 13),
              "seven a again");
    ExpectTheWalk(owners, records::Task.field("JOBNUM"));
    // Kept to the description's end.
    ExpectTheWalk(owners, records::Task.field("JOBNUM"), 52);
    // The tag selected before is selected again.
    EXPECT_EQ(table::d4tagSelected(core::Slot(kSlot)), core::TagHandles[kSlot]);
}

// A tag whose filter keeps deleted records: the walk meets them, and so do the lines handed out.
TEST_F(LinesByOwnerTest, DeletedLinesComeWhereTheTagHoldsThem) {
    testing_support::MakeTable(folder.prefix(), records::Invprod,
                               {ProductLine("00000002", "B"), ProductLine("00000001", "A", true),
                                ProductLine("00000002", "C", true), ProductLine("00000001", "D")});
    table::Code4* cb = table::code4initVB();
    table::code4safety(cb, 0);
    table::Data4* d = table::d4open(cb, folder.prefix() + "Invprod");
    ASSERT_NE(table::i4create(d, folder.prefix() + "Invprod", {{"INVNUM", "INVNUM", "", 0, 0}}), nullptr);
    table::code4initUndo(cb);
    core::OpenTable("Invprod", kSlot, "INVNUM", kSlot);
    ASSERT_EQ(Walked(kSlot, "00000002", 2, 8).size(), 2u);
    ExpectTheWalk({"00000001", "00000002", "00000003", "00000002", "00000001"},
                  records::Invprod.field("INVNUM"));
}

// Under a tag that does not begin with the owner field the lines are sought as before, whatever
// the walk finds.
TEST_F(LinesByOwnerTest, ATagNotLedByTheOwnerKeepsTheSeeks) {
    core_tests::MakeCatalogueTable(
        folder.prefix(), records::Invprod,
        {ProductLine("00000002", "B"), ProductLine("00000001", "A"), ProductLine("00000001", "B")});
    core::OpenTable("Invprod", kSlot, "PROD", kSlot);
    core::TakeTag(kSlot, "INVNUM", kOtherTagSlot);
    // Under PROD the seek of an invoice number lands on the first product's lines: those of the
    // first invoice follow, and the second invoice's line is never reached.
    const std::vector<std::string> owners = {"00000001", "00000002", "00000001", "", "00000003"};
    std::vector<std::vector<std::string>> walked;
    for (const std::string& o : owners)
        walked.push_back(Walked(kSlot, o, 2, 8));
    ASSERT_EQ(walked[0].size(), 2u);
    ASSERT_TRUE(walked[1].empty());
    core::LinesByOwner lines(kSlot, 2, 8, 0, 0);
    for (std::size_t i = 0; i < owners.size(); ++i)
        EXPECT_EQ(Given(lines, owners[i]), walked[i]) << owners[i];
}

// `each` returning false ends the owner's lines there.
TEST_F(LinesByOwnerTest, EachCanStopTheLines) {
    core_tests::MakeCatalogueTable(
        folder.prefix(), records::Invprod,
        {ProductLine("00000001", "A"), ProductLine("00000001", "B"), ProductLine("00000001", "C")});
    core::OpenTable("Invprod", kSlot, "INVNUM", kSlot);
    for (std::size_t readWholeAfter : {std::size_t{0}, std::size_t{1000}}) {
        core::LinesByOwner lines(kSlot, 2, 8, 0, readWholeAfter);
        int met = 0;
        lines.ForEach("00000001", [&](const std::string&) { return ++met < 2; });
        EXPECT_EQ(met, 2) << readWholeAfter;
    }
}

} // namespace
