// A table opened shared is written only within an update: outside one every kind of write is
// refused and leaves the file as it was; a table opened deny-write, or one written while an update's
// journal is open, takes the write.
#include <functional>
#include <string>
#include <vector>

#include "platform/table/journal.h"
#include "table_fixture.h"

namespace {

using namespace table;

// The rule on for one test (this binary runs with it off).
class UpdatesRequiredHere {
  public:
    // RequireUpdates hands back the setting it replaces, so the destructor can restore it even
    // when a failed ASSERT leaves the test early.
    UpdatesRequiredHere() : was_(RequireUpdates(true)) {}
    ~UpdatesRequiredHere() { RequireUpdates(was_); }
    // A copy would put the old setting back when it died, while the test still runs under the
    // rule.
    UpdatesRequiredHere(const UpdatesRequiredHere&) = delete;
    UpdatesRequiredHere& operator=(const UpdatesRequiredHere&) = delete;

  private:
    bool was_;
};

class UpdateRequired : public table_tests::TableTest {
  protected:
    // The small table made anew with three records, filled through a handle of its own.
    void MakeSmall() {
        ASSERT_EQ(CreateTable(folder.prefix(), "small", table_tests::SmallFields()), 0);
        // Mode 1 counts only for this open. With the rule on, appends through a shared handle
        // would be refused, so the filling needs a deny-write one; later opens are shared again.
        code4accessMode(cb, 1);
        Data4* d = Open();
        code4accessMode(cb, 0);
        ASSERT_NE(d, nullptr);
        for (const char* code : {"A1", "B2", "C3"})
            Append(d, table_tests::SmallRecord(code, "name"));
        d4close(d);
    }

    struct Write {
        const char* what;
        std::function<int(Data4*)> run;
    };
    // Both tests run this one list, so what is refused outside an update is exactly what must
    // succeed within one. The nested struct hides the fixture's Write, hence the qualified call in
    // the first entry.
    static std::vector<Write> Writes() {
        return {
            {"a record written",
             [](Data4* d) { return TableTest::Write(d, 1, table_tests::SmallRecord("A1", "changed")); }},
            {"a record appended",
             [](Data4* d) {
                 // The comma expression yields only what d4append returns; the result of
                 // d4appendStart is dropped.
                 return (void)d4appendStart(d, 0), d4recordLow(d) = table_tests::SmallRecord("D4"),
                                                   d4append(d);
             }},
            {"a record deleted", [](Data4* d) { return d4go(d, 2) == r4success ? d4delete(d) : -1; }},
            {"records deleted together",
             [](Data4* d) {
                 return d4deleteRecords(d, {1, 3});
             }},
            {"records rewritten together",
             [](Data4* d) {
                 // Offset 7 is where NAME begins, after the flag byte and the six bytes of CODE.
                 // Four bytes replace four, so the record keeps its length.
                 return d4rewriteRecords(d, {1, 2}, [](long, std::string& r) { r.replace(7, 4, "XXXX"); });
             }},
            {"a deletion and a pack",
             [](Data4* d) {
                 (void)(d4go(d, 2) == r4success && d4delete(d) == r4success);
                 // The deletion's result is dropped, so the pack has to be refused by itself.
                 // Where writes are allowed, the deletion gives it a record to remove.
                 return d4pack(d);
             }},
        };
    }
};

TEST_F(UpdateRequired, EveryWriteToASharedTableOutsideAnUpdateIsRefusedAndWritesNothing) {
    UpdatesRequiredHere on;
    MakeSmall();
    // One snapshot serves all rounds, since none of them may change the file.
    const std::string before = folder.readFile("small.dbf");
    for (const Write& w : Writes()) {
        SCOPED_TRACE(w.what);
        Data4* d = Open();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(w.run(d), e4update);
        EXPECT_EQ(code4errorCode(cb, 0), e4update) << "the error is kept on the instance";
        d4close(d);
        // Compared after the close, so that a write put off until then would show as well.
        EXPECT_EQ(folder.readFile("small.dbf"), before);
    }
}

TEST_F(UpdateRequired, ATableHeldDenyWriteOrAnOpenUpdateTakesEveryWrite) {
    UpdatesRequiredHere on;
    for (bool denyWrite : {true, false}) {
        for (const Write& w : Writes()) {
            SCOPED_TRACE(std::string(w.what) + (denyWrite ? ", deny-write" : ", within an update"));
            // An accepted write changes the table, so each case starts from a new one, filled
            // before the journal is begun.
            MakeSmall();
            const std::string before = folder.readFile("small.dbf");
            std::string error;
            if (!denyWrite) {
                ASSERT_TRUE(BeginJournal(folder.prefix(), error)) << error;
            }
            // In the second pass the handle is shared, so only the open journal lets the write
            // through.
            code4accessMode(cb, denyWrite ? 1 : 0);
            Data4* d = Open();
            code4accessMode(cb, 0);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(w.run(d), r4success);
            d4close(d);
            if (!denyWrite) {
                EXPECT_TRUE(CommitJournal());
            }
            // A success code alone would also fit a call that did nothing.
            EXPECT_NE(folder.readFile("small.dbf"), before);
        }
    }
}

} // namespace
