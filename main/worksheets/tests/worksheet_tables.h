/*
 * Builders turn short arguments into fixed-width record strings, and the fixture keeps them in one
 * vector per table until MakeTables() writes them out. JobRow and TaskRow convert to std::string
 * implicitly, so they can be pushed straight into those vectors. The rows must be in place before
 * MakeTables() is called. SetUp() signs a user in and presets counter 3; TearDown() resets the
 * process-wide core state that the runs change. The remaining helpers read tables, counters and
 * the report back from the folder for checking.
 */
#pragma once
// The worksheet screen's tables in a test's data folder: rows are gathered by the test, then
// MakeTables() writes every table the screen opens (with the catalogue's tags). Links no screens.
#include <cstdint>
#include <string>
#include <vector>

#include "core/numbered_files.h"
#include "core/report/report_files.h"
#include "core/report/report_state.h"
#include "core/run_state.h"
#include "main/jobs/tests/jobs_fixture.h"
#include "records/customer.h"
#include "records/genled.h"
#include "records/job.h"
#include "records/prodgrp.h"
#include "records/product.h"
#include "records/instruction_codes.h"
#include "records/task.h"

namespace worksheet_tests {

// Right("12", 4) gives "  12", while Right("12345", 4) gives "2345": a value that is too long
// loses its leading characters silently.
inline std::string Right(const std::string& text, size_t width) {
    return text.size() >= width ? text.substr(text.size() - width) : std::string(width - text.size(), ' ') + text;
}

// The result is exactly `width` long, which TaskRow relies on to overwrite a whole slot:
// Left("M1", 9) is "M1" and seven spaces.
inline std::string Left(const std::string& text, size_t width) {
    std::string out = text.substr(0, width);
    out.resize(width, ' ');
    return out;
}

inline std::string Customer(const std::string& code, const std::string& searchKey, const std::string& name) {
    return testing_support::Record(records::Customer, {{"CODE", code}, {"SEARCHKEY", searchKey}, {"NAME", name}});
}

// A number left out becomes eight spaces, not a zero. Every product lands in group "   1", so a
// test that looks at groups needs a matching row in `groups`.
inline std::string Product(const std::string& code, const std::string& description, const std::string& stock = "",
                           const std::string& unitCost = "", const std::string& wsPrice = "") {
    return testing_support::Record(records::Product, {{"GROUP", "   1"},
                                                      {"CODE", code},
                                                      {"DESCRIPTIN", description},
                                                      {"CURSTOCK", Right(stock, 8)},
                                                      {"UNITCOST", Right(unitCost, 8)},
                                                      {"WSPRICE", Right(wsPrice, 8)}});
}

struct JobRow {
    std::string number;
    char type = '0';
    std::string date = "20261201";
    std::string due = "20261220";
    std::string customer = "000001";
    std::string worksheet;
    std::string invoice;
    // The record is built at the moment of conversion, so a field changed afterwards does not
    // reach a string already pushed into jobRows.
    operator std::string() const {
        return testing_support::Record(records::Job, {{"JOBNUM", number},
                                                      {"JOBTYPE", std::string(1, type)},
                                                      {"DATE", date},
                                                      {"DUEDATE", due},
                                                      {"CUSTCODE", customer},
                                                      {"WKSHTNUM", worksheet},
                                                      {"INVOICENUM", invoice}});
    }
};

// A task record built field by field.
class TaskRow {
  public:
    // Starts from the blank record, so whatever a test does not set stays as blankRecord() gives
    // it. The quantity has four places: 1 is stored as "   1", and 10000 would be cut to "0000".
    TaskRow(const std::string& job, const std::string& taskNumber, const std::string& description, int quantity = 1)
        : r_(records::Task.blankRecord()) {
        records::Task.set(r_, "JOBNUM", job);
        records::Task.set(r_, "TASKNUM", taskNumber);
        records::Task.set(r_, "DESCRIPTN", description);
        records::Task.set(r_, "QTY", Right(std::to_string(quantity), 4));
    }
    // Like the other setters it returns the row itself, so calls can be chained in one expression.
    TaskRow& Size(const std::string& top, const std::string& side) {
        records::Task.set(r_, "IMGTOP", Right(top, 4));
        records::Task.set(r_, "IMGSIDE", Right(side, 4));
        return *this;
    }
    // One slot is 22 characters: code 9, oval flag 1, then three sizes of 4. Matt(1, "M1", "2",
    // "3", "2") writes "M1", seven spaces and "N   2   3   2".
    TaskRow& Matt(int n, const std::string& code, const std::string& top, const std::string& bottom,
                  const std::string& side, bool oval = false) {
        Put(records::TaskMattPosition(n),
            Left(code, 9) + (oval ? "Y" : "N") + Right(top, 4) + Right(bottom, 4) + Right(side, 4));
        return *this;
    }
    TaskRow& Moulding(int n, const std::string& code) {
        Put(records::TaskMouldingPosition(n), Left(code, 9));
        return *this;
    }
    // The `matt` character follows directly after the 9-character code, so the slot is 10
    // characters long.
    TaskRow& Fillet(int n, const std::string& code, char matt) {
        Put(records::TaskFilletPosition(n), Left(code, 9) + matt);
        return *this;
    }
    TaskRow& Special(int n, const std::string& code) {
        Put(records::TaskSpecialPosition(n), Left(code, 3));
        return *this;
    }
    TaskRow& Item(int n, const std::string& code) {
        Put(records::TaskItemPosition(n), Left(code, 9));
        return *this;
    }
    // The value goes in as given; a numeric field must be aligned by the caller, as Size() does
    // with Right().
    TaskRow& Field(const std::string& name, const std::string& value) {
        records::Task.set(r_, name, value);
        return *this;
    }
    TaskRow& Oval() { return Field("C1FLAG", "Y"); }
    operator std::string() const { return r_; }

  private:
    // Positions count from 1, hence the minus one. The text replaces as many characters as it has,
    // so the record keeps its length as long as the slot lies inside it; a position past the end
    // makes replace() throw.
    void Put(int position, const std::string& text) { r_.replace(static_cast<size_t>(position - 1), text.size(), text); }
    std::string r_;
};

class WorksheetTest : public core_tests::DataFolderTest {
  protected:
    // The base class goes first because WriteCounter() needs its folder. Counter 3 is the one
    // MarkWorksheetJobs() draws from, so a known start lets a test expect an exact number.
    void SetUp() override {
        DataFolderTest::SetUp();
        core_tests::SignInOnTestDay();
        core::ReportNumber = 0;
        core::Busy = 0;
        WriteCounter(3, 1210);
    }
    // These values outlive the test object, so one left set would leak into the next test. The
    // report is closed before the base class takes its turn.
    void TearDown() override {
        core::ReportOutput().Close();
        core::SetClockForTesting("");
        core::UserId.clear();
        core::UserLevel = 0;
        core::Busy = 0;
        core::ReportNumber = 0;
        DataFolderTest::TearDown();
    }

    // A table without rows is still made, because OpenWorksheetTables() gives up at the first
    // table it cannot open.
    void MakeTables() {
        const std::string p = folder.prefix();
        jobs_tests::MakeIndexedTable(p, records::Customer, customers);
        jobs_tests::MakeIndexedTable(p, records::Product, products);
        jobs_tests::MakeIndexedTable(p, records::Genled, ledger, {"CODE"});
        jobs_tests::MakeIndexedTable(p, records::Job, jobRows);
        jobs_tests::MakeIndexedTable(p, records::Task, tasks);
        jobs_tests::MakeIndexedTable(p, records::SpecInst, specials);
        jobs_tests::MakeIndexedTable(p, records::ProdGrp, groups);
    }

    // number.dat with `counter` (1..20) at `value` and the others at 0.
    void WriteCounter(int counter, std::int32_t value) {
        // The whole file is replaced, so a second call for another counter puts the first one back
        // to 0.
        folder.writeFile("number.dat", core_tests::NumberFile(counter, value));
    }
    std::int32_t Counter(int counter) const { return core_tests::CounterIn(folder.readFile("number.dat"), counter); }

    // The stored records of a table, by 1-based record number.
    std::vector<std::string> Stored(const std::string& table) const {
        return jobs_tests::StoredRecords(folder.prefix(), table);
    }
    // Compares with the field just as Job.get() returns it, and gives an empty string, not a blank
    // record, when no job matches.
    std::string StoredJob(const std::string& number) const {
        for (const std::string& job : Stored("Job"))
            if (records::Job.get(job, "JOBNUM") == number) return job;
        return {};
    }

    // Report 200 of user "ab", line by line.
    std::vector<std::string> Report200() const {
        std::vector<std::string> lines;
        const std::string bytes = folder.readFile("abreport200.fil");
        size_t start = 0;
        // A closing line end adds no empty last line, but an empty line in between is kept:
        // "a\r\n\r\nb\r\n" gives "a", "" and "b".
        while (start < bytes.size()) {
            const size_t end = bytes.find("\r\n", start);
            // Without a further line end, `end` is npos and substr() simply takes the rest of the
            // text.
            lines.push_back(bytes.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 2;
        }
        return lines;
    }

    std::vector<std::string> customers, products, ledger, jobRows, tasks, specials, groups;
};

} // namespace worksheet_tests
