/*
 * Builds fixed-width records that tests pass to the table makers. Customers and jobs are filled by
 * field name through testing_support::Record, whereas a task is laid out by character position, so
 * TaskRow must be kept in step with the task table by hand. Defaults supply what a test doesn't
 * care about.
 */
#pragma once
// Rows of the job tests' tables: customers, jobs and their tasks.
#include <string>

#include "core/formats.h"
#include "jobs_fixture.h"
#include "records/customer.h"
#include "records/job.h"
#include "testing/fixture_tables.h"

namespace jobs_tests {

// Only the code, search key, name and trade flag vary; address, phones and terms are the same for
// each customer, so tests can expect them as constants.
inline std::string CustomerRow(const std::string& code, const std::string& key, const std::string& name,
                               const std::string& trade = " ") {
    return testing_support::Record(records::Customer, {{"CODE", code},
                                                       {"SEARCHKEY", key},
                                                       {"NAME", name},
                                                       {"ADDR1", "  12 Quay Street"},
                                                       {"ADDR2", "Docklands"},
                                                       {"ADDR3", "VIC"},
                                                       {"PHONE1", "03 9600 1234"},
                                                       {"PHONE2", "0412 555 666"},
                                                       {"FAX", "03 9600 1235"},
                                                       {"TERMS", "30 days"},
                                                       {"TRADE", trade}});
}

// Tests fill this by position, as in {"00000203", "000001", "00000900", "00000011"} for number,
// customer, invoice and worksheet. Moving a member would silently change what those rows mean. The
// number alone is enough for an unbilled job of customer 000001.
struct JobFields {
    std::string number;
    std::string customer = "000001";
    std::string invoiceNumber;
    std::string worksheet;
    std::string discount;
    char taxCode = '0';
    char type = '0';
    std::string date = "20260210";
    std::string dueDate = "20260320";
};

inline std::string JobRow(const JobFields& j) {
    return testing_support::Record(records::Job, {{"JOBNUM", j.number},
                                                  {"JOBTYPE", std::string(1, j.type)},
                                                  {"TAXCODE", std::string(1, j.taxCode)},
                                                  {"DATE", j.date},
                                                  {"DUEDATE", j.dueDate},
                                                  {"CUSTCODE", j.customer},
                                                  {"TRADE", "0"},
                                                  {"DISCOUNT", j.discount},
                                                  {"WKSHTNUM", j.worksheet},
                                                  {"INVOICENUM", j.invoiceNumber}});
}

// A task of `job` with its quantity and the cost, price ex GST and GST of one item.
inline std::string TaskRow(const std::string& job, const std::string& taskNumber, const std::string& description,
                           int quantity, double cost, double price, double gst, char trade = '0',
                           const std::string& group = "   1") {
    // Starts from blanks, so positions not set below read as empty fields. The first field begins
    // at 2, after the blank that leads a stored record.
    std::string t = std::string(500, ' ');
    Put(t, 2, core::PadRight(job, 8));
    Put(t, 10, taskNumber);
    Put(t, 21, core::PadRight(description, 32));
    // The fields from here on adjoin: group 53 to 56, quantity 57 to 60, trade 61, then three
    // amounts of 8 from 62, 70 and 78. A group must be given with all four characters, like "
    // 1", to fill its field.
    Put(t, 53, group);
    Put(t, 57, core::FormatIntBlank(quantity, 4));
    Put(t, 61, std::string(1, trade));
    Put(t, 62, core::FormatMoney(cost, 8));
    Put(t, 70, core::FormatMoney(price, 8));
    Put(t, 78, core::FormatMoney(gst, 8));
    Put(t, 203, "0");
    return t;
}

} // namespace jobs_tests
