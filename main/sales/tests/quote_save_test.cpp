// Saving and deleting quotes through the quote editor, with their jobs and stock commitments.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/tests/within_update.h"
#include "core/update_lock.h"
#include "main/customers/screens/CustNotes.h"
#include "main/jobs/temp_task_file.h"
#include "main/sales/quote_save.h"
#include "main/sales/screens/QuoteF.h"
#include "platform/ui/vb.h"
#include "quote_fixture.h"
#include "testing/child_process.h"

namespace {

using namespace quote_tests;

// Drives the quote editor form as a user would and then reads the tables back from disk, so the
// checks rest on stored records as well as on what the form shows. A test adjusts `rows`, calls
// MakeTables, opens a form, enters a quote by customer or number, and queues the message boxes it
// expects before the click that raises them. Product lines, service lines, the task file and the
// user level are globals shared with the form, so tests fill them directly. RewriteElsewhere plays
// a second desk by changing a record behind the open form.
class QuoteSaveTest : public QuoteTest {
  protected:
    // Only fills `rows` in memory. A test can still add or replace a table's rows until it calls
    // MakeTables; changes after that do not reach the disk.
    void SetUp() override {
        QuoteTest::SetUp();
        // BRANCH points at HEAD through HEADOFFICE and has its own rep but no email, while HEAD
        // has an email but no rep. That lets a test tell which of the two records a stored value
        // came from.
        rows["customer"] = {
            CustomerRow("000001", "SMITH", {{"NAME", "Smith Framing"}, {"REPCODE", "  3"}}),
            CustomerRow("000005", "HEAD", {{"NAME", "Head Office"}, {"EMAIL", "accounts@head.example"}}),
            CustomerRow("000006", "BRANCH",
                        {{"NAME", "Branch"}, {"HEADOFFICE", "000005"}, {"REPCODE", "  7"}}),
        };
        rows["Product"] = {ProductRow("FRAME1", "Oak frame", "   12.00")};
        rows["prodmore"] = {Record(records::Prodmore, {{"CODE", "FRAME1"},
                                                       {"QBACKORD", "    0.00"},
                                                       {"QUNPAIDPRO", "    0.00"},
                                                       {"QAWAITORD", "    0.00"}})};
        // The job carries an invoice number, which is what lets a test attach it to a quote and
        // have its replacement refused.
        rows["Job"] = {Record(records::Job, {{"JOBNUM", "00000020"},
                                             {"JOBTYPE", "2"},
                                             {"DATE", "20261201"},
                                             {"DUEDATE", "20261210"},
                                             {"INVOICENUM", "00000501"}})};
        rows["Task"] = {
            TaskRow("00000020", "01", "Invoiced task", "   1", "    1.00", "    2.00", "    0.20")};
    }

    std::string Stored(const records::Layout& layout, long recordNo) {
        auto all = jobs_tests::StoredRecords(folder.prefix(), layout.name());
        return recordNo <= static_cast<long>(all.size()) ? all[static_cast<size_t>(recordNo - 1)] : "";
    }
    std::vector<std::string> Live(const records::Layout& layout) {
        std::vector<std::string> live;
        // Character 0 of a stored record is its deletion flag, blank while the record is live.
        // Deleted records stay in the file, so counting without this test would include them.
        for (const auto& r : jobs_tests::StoredRecords(folder.prefix(), layout.name()))
            if (r[0] == ' ') live.push_back(r);
        return live;
    }
    // Looks at the first live prodmore record only, so it fits tests with a single product there
    // and needs that record to exist.
    std::string Committed(const char* field) {
        return records::Prodmore.get(Live(records::Prodmore)[0], field);
    }
    // Rewrites record `recordNo` of a table as another desk would, through a handle of its own.
    void RewriteElsewhere(const records::Layout& layout, long recordNo, const std::string& field,
                          const std::string& value) {
        core_tests::WithinUpdate lock;
        table::Code4* cb = table::code4initVB();
        table::Data4* d = table::d4open(cb, folder.prefix() + layout.name());
        table::i4open(d, folder.prefix() + layout.name());
        // A failed ASSERT leaves only this helper. The calling test carries on, with the record
        // not rewritten.
        ASSERT_EQ(table::d4go(d, recordNo), 0);
        std::string record = table::d4recordLow(d);
        layout.set(record, field, value);
        // The changed copy has to go back into the table's own buffer first, because the write
        // takes only a record number and no text.
        table::d4recordLow(d) = record;
        table::d4writeVB(d, recordNo);
        table::code4initUndo(cb);
    }

    void Header(sales::QuoteF& form, const std::string& customer) {
        EnterCustomer(form, customer);
        EnterDate(form, "01-12-2026");
    }
    // The click runs the whole save, boxes included, before it returns, so both answers must be
    // queued first. Answering No to printing ends the save there. A test expecting an earlier box
    // queues it before calling this.
    void Save(sales::QuoteF& form) {
        ui.ExpectMsgBox("Quote  saved!");
        ui.ExpectMsgBox("Print Quote?", ui::vbNo);
        ui.Click(form.Command4);
    }
};

TEST_F(QuoteSaveTest, NewQuoteCommitsItsLinesAndAReSaveGivesThemBackFirst) {
    MakeTables();
    sales::QuoteF form;
    Open(form);
    Header(form, "SMITH");
    ui.Type(form.Text1(5), "Gallery wall");
    // Thirteen characters for a field of ten: ORDERNUM keeps PO-1234567 and the remaining 890 is
    // stored at the end of FILL2, as checked below.
    ui.Type(form.Text1(3), "PO-1234567890");
    form.Combo1(2).SetText("Rear door");
    sales::ProductLines[0] = sales_tests::ProductLine("FRAME1", 5, 20, false, 12);
    sales::ServiceLines[0] = sales_tests::ServiceLine("Delivery", 1, 25);
    Save(form);

    const std::string header = Live(records::Quote).at(0);
    auto field = [&header](const char* name) { return records::Quote.get(header, name); };
    EXPECT_EQ(field("INVNUM"), "00000043");
    EXPECT_EQ(field("CONVERTED") + field("UNFINISHED") + field("TRADE") + field("INVTYPE2") +
                  field("TAXCODE"),
              "00000");
    EXPECT_EQ(field("DATE"), "20261201");
    EXPECT_EQ(field("CUSTCODE") + "|" + field("BRANCHCODE") + "|" + field("REPCODE"), "000001|      |  3");
    EXPECT_EQ(field("ORDERNUM"), "PO-1234567");
    EXPECT_EQ(field("FILL2"), "ab20261214"
                              "00"
                              "890");
    // Cost is 5 x 12 = 60, products 5 x 20 = 100, services 1 x 25 = 25, and GST is 10 % of 125 =
    // 12.50.
    EXPECT_EQ(field("COSTTOTAL") + field("PRODTOTAL") + field("SERVTOTAL") + field("GST"),
              "   60.00  100.00   25.00   12.50");
    EXPECT_EQ(field("DISCBASE"), " 100.00");
    EXPECT_EQ(core::NextNumber(8, 0), "00000044");
    EXPECT_EQ(Live(records::Qprod), std::vector<std::string>{" 00000043FRAME1      5     20.00"});
    EXPECT_EQ(Live(records::Qserv).at(0), " 000000430" + core::PadRight("Delivery", 55) + "  1   25.00");
    EXPECT_EQ(Live(records::Qdeliv).at(0), " 000000430" + core::PadRight("Rear door", 110));
    EXPECT_EQ(Committed("QBACKORD"), "    5.00");
    EXPECT_EQ(form.Text1(0).Text(), ""); // ready for the next quote
    EXPECT_EQ(form.List1(0).ListCount(), 0);
    EXPECT_EQ(form.Label1(3).Caption(), "00000044") << "the next number, not the one just used";
    for (int label : {16, 19, 21, 24, 31})
        EXPECT_EQ(form.Label1(label).Caption(), "") << "customer label " << label;

    // Saved again unchanged: 5 given back, 5 committed again; the creation stamp stays.
    EnterNumber(form, "43");
    EnterDate(form, "01-12-2026");
    Save(form);
    // Committing again without giving back would show 10.00, and giving back without committing
    // again would show 0.00.
    EXPECT_EQ(Committed("QBACKORD"), "    5.00");
    // Still one line and one header, so the second save replaced the quote's live records and did
    // not add to them.
    EXPECT_EQ(Live(records::Qprod).size(), 1u);
    EXPECT_EQ(Live(records::Quote).size(), 1u);

    // Another desk's figure of 3 is all there is to give back when it becomes a true quote.
    RewriteElsewhere(records::Prodmore, 1, "QBACKORD", "    3.00");
    EnterNumber(form, "43");
    EnterDate(form, "01-12-2026");
    ui.Click(form.Check1(3));
    Save(form);
    // Taking the loaded 5 from 3 stops at zero instead of going to -2.00, and the quote in its new
    // type adds nothing to this field.
    EXPECT_EQ(Committed("QBACKORD"), "    0.00");
    EXPECT_EQ(records::Quote.get(Live(records::Quote).at(0), "INVTYPE2"), "4");
}

TEST_F(QuoteSaveTest, QuoteOfConvertedLinesOnlyIsClosedAndKeepsThem) {
    rows["Quote"] = {QuoteRow("00000012", "000001", {{"INVTYPE2", "1"}})};
    rows["Qprod"] = {QprodRow("00000012", "FRAME1", "   2", " X", "   20.00")};
    MakeTables();
    sales::QuoteF form;
    Open(form);
    EnterNumber(form, "12");
    EnterDate(form, "01-12-2026");
    Save(form);
    const std::string header = Live(records::Quote).at(0);
    // Read by raw offset, counting the deletion flag as offset 0, so a change to the Quote layout
    // would move these two characters.
    EXPECT_EQ(header.substr(9, 1) + header.substr(12, 1), "11");
    // Compared with the seeded row as a whole, so a changed quantity, flag or price in the
    // converted line would show.
    EXPECT_EQ(Live(records::Qprod), rows["Qprod"]);
    EXPECT_EQ(Committed("QUNPAIDPRO"), "    0.00"); // a converted line commits nothing
}

TEST_F(QuoteSaveTest, JobIsStoredWithItsTasksAndDeletedWhenItsTasksAreRemoved) {
    MakeTables();
    sales::QuoteF form;
    Open(form);
    Header(form, "BRANCH");
    for (const char* description : {"First", "Second", "Third"}) {
        // Job and task numbers are left blank because the save assigns them: job 00000011 with
        // tasks 01 to 03.
        jobs::TaskBuffer = TaskRow("", "", description, "   2", "   10.00", "   30.00", "    3.00");
        jobs::TaskBuffer[300] = '\0'; // the task screen may leave NULs
        // AppendTask takes no argument and works from TaskBuffer, so the buffer must be complete
        // before the call. The list gets a matching entry to keep the form in step with the task
        // file.
        jobs::AppendTask();
        form.List1(2).AddItem(description);
    }
    jobs::JobCharges = {"", "20261201", "20261215", "10%"};
    // The same tick raises a box for SMITH in the PDF test. None is expected here, since BRANCH's
    // head office has an email address.
    ui.Click(form.Check1(0));
    Save(form);

    const auto jobRows = Live(records::Job);
    ASSERT_EQ(jobRows.size(), 2u);
    // The totals are three tasks of quantity 2: cost 3 x 2 x 10 = 60, price 3 x 2 x 30 = 180, tax
    // 3 x 2 x 3 = 18. The job is filed under the branch, 000006, not under the head office.
    EXPECT_EQ(jobRows[1], " 00000011"
                          "2"
                          "0"
                          "20261201"
                          "20261215"
                          "000006"
                          "0"
                          "10%     "
                          "   60.00  180.00   18.00" +
                              std::string(16, ' '));
    const auto taskRows = Live(records::Task);
    ASSERT_EQ(taskRows.size(), 4u);
    for (int i = 1; i <= 3; ++i) {
        // Skips the deletion flag and takes eight digits of job number and two of task number,
        // such as 0000001101 for the first task.
        EXPECT_EQ(taskRows[static_cast<size_t>(i)].substr(1, 10), "000000110" + std::to_string(i));
        EXPECT_EQ(taskRows[static_cast<size_t>(i)].find('\0'), std::string::npos);
    }
    const std::string header = Live(records::Quote).at(0);
    // The quote goes under the head office as customer with the branch beside it, and the rep is
    // the branch's own 7.
    EXPECT_EQ(records::Quote.get(header, "CUSTCODE") + records::Quote.get(header, "BRANCHCODE") +
                  records::Quote.get(header, "REPCODE"),
              "000005000006  7");
    EXPECT_EQ(records::Quote.get(header, "JOBNUM") + records::Quote.get(header, "JOBTOTAL"),
              "00000011  180.00");

    // All its tasks removed: the job goes after the question, and the quote names none.
    EnterNumber(form, "43");
    EnterDate(form, "01-12-2026");
    // Loading the quote must have brought its three tasks back into the task file, otherwise
    // emptying it below would prove nothing.
    ASSERT_EQ(jobs::TaskCount(), 3);
    jobs::EmptyTaskFile();
    form.List1(2).Clear();
    ui.ExpectMsgBox("About to delete existing Job Details!  Proceed?", ui::vbYes);
    Save(form);
    // The job and task left are the seeded ones of job 00000020, which this quote never named.
    EXPECT_EQ(Live(records::Job).size(), 1u);
    EXPECT_EQ(Live(records::Task).size(), 1u);
    EXPECT_EQ(records::Quote.get(Live(records::Quote).at(0), "JOBNUM"), "        ");
}

TEST_F(QuoteSaveTest, ChecksRefuseAndTheLastFailingOneIsShown) {
    rows["Quote"] = {QuoteRow("00000012", "000001", {{"JOBNUM", "00000020"}})};
    MakeTables();
    sales::QuoteF form;
    Open(form);
    struct Case {
        std::function<void()> arrange;
        std::string message;
    };
    // The cases build on one another in this order: each arranges only what changes, and keeps the
    // customer, date and ticks entered before it. Moving or removing one changes what the later
    // ones meet.
    const Case cases[] = {
        {[] {}, "Customer Not Found!"},
        {[&] { EnterCustomer(form, "SMITH"); }, "You must specify a Valid Date!"},
        {[&] {
             EnterDate(form, "01-12-2026");
             core::UserLevel = 4;
         },
         "You have No Access to this function!"},
        {[&] {
             // The level is a global, so it has to be put back or the access message would hide
             // the one this case is after.
             core::UserLevel = 1;
             ui.Click(form.Check1(1));
             ui.Click(form.Check1(3));
         },
         "You can select one type only!!"},
        {[&] {
             // A second click takes the tick off again, leaving one type chosen so that the
             // unknown number is what gets refused.
             ui.Click(form.Check1(3));
             SetNumberText(form, "00000099");
         },
         "The Quote number specified does NOT exist!\rLeave the Quote number blank to create a new quote."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        c.arrange();
        ui.ExpectMsgBox(c.message);
        ui.Click(form.Command4);
    }
    EXPECT_TRUE(Live(records::Quote).size() == 1);

    // An invoiced job cannot be replaced; nothing is stored and the lock is free.
    EnterNumber(form, "12");
    EnterDate(form, "01-12-2026");
    ui.ExpectMsgBox("Job 00000020 is complete.  It can not be modified!");
    ui.Click(form.Command4);
    // The attempt reports nothing itself; the lock file being open afterwards shows it was
    // obtained. It is closed again so the lock is not left held.
    core::TryLockUpdates();
    EXPECT_TRUE(core::IsFileOpen(core::kUpdateLockFile));
    core::CloseFile(core::kUpdateLockFile);
    EXPECT_EQ(Live(records::Quote), rows["Quote"]);
}

TEST_F(QuoteSaveTest, TotalsTheHeaderCannotHoldAreRefusedBeforeAnythingIsWritten) {
    MakeTables();
    sales::QuoteF form;
    Open(form);
    Header(form, "SMITH");
    // Each line fits its own fields; together they pass 99999.99.
    sales::ProductLines[0] = sales_tests::ProductLine("FRAME1", 1, 60000);
    // 60000.00 fills a field of eight characters exactly, but the sum of 120000.00 needs nine.
    sales::ProductLines[1] = sales_tests::ProductLine("MATT", 1, 60000);
    ui.ExpectMsgBox("Amount too large!");
    ui.Click(form.Command4);
    EXPECT_TRUE(Live(records::Quote).empty());
    // A refused save uses up no quote number, so the next quote still gets 43.
    EXPECT_EQ(core::NextNumber(8, 0), "00000043");
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
}

TEST_F(QuoteSaveTest, PdfWithoutAnAddressClearsTheTickAndStillSaves) {
    MakeTables();
    sales::QuoteF form;
    Open(form);
    Header(form, "SMITH");
    ui.Click(form.Check1(0));
    // Queued ahead of the two boxes in Save because the address is looked at before the quote is
    // reported as saved.
    ui.ExpectMsgBox("No email Address!");
    Save(form);
    EXPECT_EQ(form.Check1(0).Value(), ui::vbUnchecked);
    EXPECT_EQ(Live(records::Quote).size(), 1u);
}

// After a save the customer's notes come up to be read when the customer has an additions record
// and notes; without notes nothing opens. Esc closes them, keeping the note as it was.
TEST_F(QuoteSaveTest, TheCustomersNotesComeUpAfterASaveOnlyWhenThereAreNotes) {
    rows["CustAdd"] = {Record(records::CustAdd, {{"CODE", "000001"}, {"SEARCHKEY", "SMITH"}})};
    MakeTables();
    bool closedByEsc = false;
    // Runs in the middle of the save when the editor asks for the notes form, so its checks happen
    // inside the click. It opens the real form and must close it again for the save to go on.
    standIns["CustNotes"] = [&] {
        customers::CustNotes notes;
        ui.Open(notes);
        EXPECT_EQ(notes.Text1.Text(), "Ring before delivery");
        ui.PressKey(ui::vbKeyEscape);
        closedByEsc = !notes.IsLoaded();
    };
    // A missing file, an empty one and one holding only blanks and a line break all count as
    // having no notes.
    const struct {
        const char* note; // nullptr: no notes file
        bool shown;
    } cases[] = {{nullptr, false}, {"", false}, {" \r\n", false}, {"Ring before delivery\r\n", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note ? c.note : "no file");
        std::filesystem::remove(folder.path() / "000001.txt");
        if (c.note) folder.writeFile("000001.txt", c.note);
        // Both records of what opened are reset for each case, so a count left from the previous
        // one cannot pass for this one.
        opened.clear();
        closedByEsc = false;
        sales::QuoteF form;
        Open(form);
        Header(form, "SMITH");
        Save(form);
        EXPECT_EQ(std::count(opened.begin(), opened.end(), "CustNotes"), c.shown ? 1 : 0);
        EXPECT_EQ(closedByEsc, c.shown);
        if (c.note) {
            EXPECT_EQ(folder.readFile("000001.txt"), c.note);
        }
        form.Unload();
    }
    EXPECT_EQ(Live(records::Quote).size(), 4u);
}

TEST_F(QuoteSaveTest, QuoteChangedElsewhereAfterTheChecksIsNotWritten) {
    rows["Quote"] = {QuoteRow("00000012", "000001"), QuoteRow("00000013", "000001")};
    rows["Qprod"] = {QprodRow("00000012", "FRAME1", "   2", "  ", "   20.00"),
                     QprodRow("00000013", "FRAME1", "   2", "  ", "   20.00")};
    MakeTables();
    sales::QuoteF form;
    Open(form);
    EnterNumber(form, "12");
    EnterDate(form, "01-12-2026");
    // Another desk converts one of its lines after it was loaded.
    RewriteElsewhere(records::Qprod, 1, "LINEFLAG", "X");
    ui.ExpectMsgBoxContaining("changed at another desk");
    ui.Click(form.Command4);

    EnterNumber(form, "13");
    EnterDate(form, "01-12-2026");
    sales::QuoteEntry entry = form.Entry();
    // Checking and storing are called separately here because a click runs both with no gap in
    // which another desk could act.
    sales::QuoteSave save = sales::CheckQuoteSave(entry, sales::HeldDocumentFigures());
    ASSERT_EQ(save.message, "");
    {
        // The checks hold no lock: another desk takes it at once.
        table_tests::Child other([&] {
            core::TryLockUpdates();
            return core::IsFileOpen(core::kUpdateLockFile) ? 0 : 1;
        });
        EXPECT_EQ(other.wait(), 0);
    }
    RewriteElsewhere(records::Quote, 2, "CONVERTED", "1");
    // A refusal at this stage comes back in save.message, which was empty after the checks, and
    // not through a message box.
    sales::StoreQuote(entry, save);
    EXPECT_EQ(save.message, "Quote has been Converted to an Invoice!");
    EXPECT_EQ(Live(records::Qprod).size(), 2u);
    EXPECT_EQ(Committed("QBACKORD"), "    0.00");
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
}

TEST_F(QuoteSaveTest, DeleteRemovesTheQuoteGivesBackAndKeepsTheJobOnNo) {
    rows["Quote"] = {QuoteRow("00000012", "000001", {{"JOBNUM", "00000020"}})};
    // Only the unconverted line of 2 is given back, so 7.00 becomes 5.00. Counting the converted
    // line of 1 as well would give 4.00.
    rows["Qprod"] = {QprodRow("00000012", "FRAME1", "   2", "  ", "   20.00"),
                     QprodRow("00000012", "FRAME1", "   1", " X", "   20.00")};
    rows["Qserv"] = {QservRow("00000012", "0", "Delivery", "  1", "   25.00")};
    rows["prodmore"] = {Record(records::Prodmore, {{"CODE", "FRAME1"}, {"QBACKORD", "    7.00"}})};
    MakeTables();
    sales::QuoteF form;
    Open(form);
    // The question comes before any look at the number, so even a blank one is asked about, shown
    // as eight zeros, and refused only after Yes.
    ui.ExpectMsgBox("Delete Quote 00000000?  Proceed?", ui::vbYes);
    ui.ExpectMsgBox("No Quote to delete!");
    ui.Click(form.Command9);
    SetNumberText(form, "00000077");
    ui.ExpectMsgBox("Delete Quote 00000077?  Proceed?", ui::vbYes);
    ui.ExpectMsgBox("Quote does not exist!");
    ui.Click(form.Command9);

    EnterNumber(form, "12");
    ui.ExpectMsgBox("Delete Quote 00000012?  Proceed?", ui::vbYes);
    ui.ExpectMsgBox("Delete Job 00000020 attached to this quote?", ui::vbNo);
    ui.ExpectMsgBox("Quote 00000012 deleted!");
    ui.Click(form.Command9);
    EXPECT_TRUE(Live(records::Quote).empty());
    EXPECT_TRUE(Live(records::Qprod).empty());
    EXPECT_TRUE(Live(records::Qserv).empty());
    EXPECT_EQ(Committed("QBACKORD"), "    5.00");
    EXPECT_EQ(Live(records::Job).size(), 1u);
    EXPECT_EQ(Live(records::Task).size(), 1u);
    EXPECT_EQ(form.Text1(0).Text(), "");
}

TEST_F(QuoteSaveTest, FullQuoteSavesAndLoadsBack) {
    MakeTables();
    sales::QuoteF form;
    Open(form);
    Header(form, "SMITH");
    // Fills places 0 to 499 with quantity 1, so the commitment comes to 500.00, and the service
    // lines take places 0 to 99.
    for (size_t i = 0; i < 500; ++i)
        sales::ProductLines[i] = sales_tests::ProductLine("FRAME1", 1, 2);
    for (size_t i = 0; i < 100; ++i)
        sales::ServiceLines[i] = sales_tests::ServiceLine("Service " + std::to_string(i), 1, 1);
    Save(form);
    EnterNumber(form, "43");
    // A save empties the editor's lists, so these counts come from the records loaded back by
    // number.
    EXPECT_EQ(form.List1(0).ListCount(), 500);
    EXPECT_EQ(form.List1(1).ListCount(), 100);
    EXPECT_EQ(Committed("QBACKORD"), "  500.00");
}

} // namespace
