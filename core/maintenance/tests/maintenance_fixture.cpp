/*
 * Supplies the maintenance tests with small tables, a fixed date and ways to read the results
 * back. FixtureLayout holds one field layout for each table, and the methods that make tables and
 * records build on it, so a key's width follows from the lengths given here. SetUp and TearDown
 * put back the global state the runs depend on, which would otherwise pass from one test to the
 * next.
 */
#include "maintenance_fixture.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "core/maintenance/index_catalogue.h"
#include "platform/table/table.h"
#include "testing/fixture_tables.h"

namespace maintenance_tests {

namespace {

// Works on its own copy. The parameter is an unsigned char because tolower is undefined for
// negative values, which a plain char can hold.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Lets a braced field list be written straight into the list of layouts below.
records::Layout L(const char* name, std::initializer_list<records::FieldSpec> fields) {
    return records::Layout(name, fields);
}

// Character fields throughout: every field a key joins is text, dates as yyyymmdd.
std::vector<records::Layout> MakeLayouts() {
    // Shared by Invoice and Quote. The lengths matter to the key tests: customer 6, order number
    // 10 and three characters of FILL2 make the 19 of the ORDERNUM tag.
    const std::initializer_list<records::FieldSpec> invoiceFields = {
        {"INVNUM", 'C', 8},     {"CUSTCODE", 'C', 6}, {"DATE", 'C', 8},   {"INVTYPE2", 'C', 1},
        {"UNFINISHED", 'C', 1}, {"REPCODE", 'C', 3},  {"JOBNUM", 'C', 8}, {"BRANCHCODE", 'C', 6},
        {"ORDERNUM", 'C', 10},  {"FILL2", 'C', 20}};
    // Shared by Task and oTask, which the key tests give different sets of tags.
    const std::initializer_list<records::FieldSpec> taskFields = {
        {"PRODGRP", 'C', 4}, {"JOBNUM", 'C', 8}, {"TASKNUM", 'C', 2}, {"PRODCODE", 'C', 9}};
    return {
        L("customer", {{"CODE", 'C', 6},
                       {"NAME", 'C', 30},
                       {"SEARCHKEY", 'C', 10},
                       {"HEADOFFICE", 'C', 6},
                       {"REPCODE", 'C', 3},
                       {"ADDR4", 'C', 10}}),
        L("reps", {{"CODE", 'C', 3}, {"NAME", 'C', 20}}),
        L("Cdeliv", {{"CUSTCODE", 'C', 6}, {"ADDRESS", 'C', 30}}),
        L("ProdGrp", {{"GROUPNUM", 'C', 4}, {"DESCRIPTN", 'C', 30}}),
        L("Product", {{"GROUP", 'C', 4},
                      {"CODE", 'C', 9},
                      {"DESCRIPTIN", 'C', 32},
                      {"JOBTASK", 'C', 10},
                      {"U_NEXTYEAR", 'C', 10}}),
        L("adjust", {{"CUSTCODE", 'C', 6}, {"DATE", 'C', 8}, {"NUMBER", 'C', 8}, {"AMOUNT", 'C', 12}}),
        L("DelivIns", {{"FLAG", 'C', 1}, {"DESCRIPTN", 'C', 60}}),
        L("ServDes", {{"DESCRIPTN", 'C', 60}}),
        records::Layout("Invoice", invoiceFields),
        L("Invprod", {{"INVNUM", 'C', 8}, {"PRODCODE", 'C', 9}}),
        L("Invserv", {{"INVNUM", 'C', 8}}),
        L("Invdeliv", {{"INVNUM", 'C', 8}, {"FLAG", 'C', 1}}),
        L("SpecInst", {{"CODE", 'C', 3}}),
        L("Job", {{"JOBNUM", 'C', 8},
                  {"JOBTYPE", 'C', 1},
                  {"DATE", 'C', 8},
                  {"WKSHTNUM", 'C', 8},
                  {"INVOICENUM", 'C', 8},
                  {"CUSTCODE", 'C', 6}}),
        records::Layout("Task", taskFields),
        records::Layout("oTask", taskFields),
        records::Layout("Quote", invoiceFields),
        L("Qprod", {{"INVNUM", 'C', 8}, {"PRODCODE", 'C', 9}}),
        L("Qserv", {{"INVNUM", 'C', 8}}),
        L("Qdeliv", {{"INVNUM", 'C', 8}, {"FLAG", 'C', 1}}),
        L("CredNote", {{"INVNUM", 'C', 8},
                       {"CUSTCODE", 'C', 6},
                       {"DATE", 'C', 8},
                       {"INVTYPE2", 'C', 1},
                       {"UNFINISHED", 'C', 1},
                       {"REPCODE", 'C', 3}}),
        L("Credprod", {{"INVNUM", 'C', 8}, {"PRODCODE", 'C', 9}}),
        L("Credserv", {{"INVNUM", 'C', 8}}),
        L("Crdeliv", {{"INVNUM", 'C', 8}, {"FLAG", 'C', 1}}),
        L("Receipt", {{"CUSTCODE", 'C', 6}, {"DATE", 'C', 8}, {"RECEIPTNUM", 'C', 8}, {"TYPE", 'C', 1}}),
        L("Supplier", {{"CODE", 'C', 6}, {"SEARCHKEY", 'C', 10}, {"POSTCODE", 'C', 10}}),
        L("Genled", {{"CODE", 'C', 4}, {"NAME", 'C', 32}}),
        L("Sadjust", {{"SUPPCODE", 'C', 6}, {"DATE", 'C', 8}, {"GLCODE", 'C', 4}, {"NUMBER", 'C', 8}}),
        L("Sorder", {{"ORDERNUM", 'C', 8}, {"DATE", 'C', 8}, {"SUPPCODE", 'C', 6}, {"FINDATE", 'C', 8}}),
        L("SordProd", {{"ORDNUM", 'C', 8}, {"DELIVDATE", 'C', 8}, {"PRODCODE", 'C', 9}}),
        L("SordServ", {{"ORDNUM", 'C', 8}, {"ITEM", 'C', 4}, {"DELIVDATE", 'C', 8}, {"GLCODE", 'C', 4}}),
        L("Sdeliv", {{"SUPPCODE", 'C', 6}}),
        L("Sinvoice", {{"INVNUM", 'C', 8},
                       {"ORDNUM", 'C', 8},
                       {"SUPPCODE", 'C', 6},
                       {"UNFINISHED", 'C', 1},
                       {"DATE", 'C', 8}}),
        L("SinvProd", {{"INVNUM", 'C', 8}, {"PRODCODE", 'C', 9}}),
        L("SinvServ", {{"INVNUM", 'C', 8}, {"GLCODE", 'C', 4}}),
        L("Expense", {{"SUPPCODE", 'C', 6}, {"DATE", 'C', 8}, {"INVNUM", 'C', 8}, {"GLCODE", 'C', 4}}),
        L("Spayment", {{"CODE", 'C', 6}, {"DATE", 'C', 8}, {"CHEQNUM", 'C', 8}}),
        L("posting", {{"CODE1", 'C', 4}, {"CODE2", 'C', 4}, {"DATE", 'C', 8}}),
        L("prodmore", {{"CODE", 'C', 9}}),
        L("StockChg", {{"CODE", 'C', 9}, {"DATE", 'C', 8}}),
        L("CustAdd", {{"CODE", 'C', 6}, {"SEARCHKEY", 'C', 10}}),
        L("Product3", {{"CODE", 'C', 9}}),
        L("Freight", {{"POSTCODE", 'C', 4}}),
        L("town", {{"TOWN", 'C', 30}, {"POSTCODE", 'C', 4}}),
    };
}

} // namespace

// Ignores case, so the pack order's Adjust and the catalogue's adjust find the same layout. An
// unknown name throws rather than giving an empty layout.
const records::Layout& FixtureLayout(const std::string& tableName) {
    // Built at the first call and kept until the program ends, so the references handed out stay
    // valid.
    static const std::vector<records::Layout> layouts = MakeLayouts();
    for (const auto& layout : layouts)
        if (Lower(layout.name()) == Lower(tableName)) return layout;
    throw std::out_of_range("no fixture layout for " + tableName);
}

void MaintenanceTest::SetUp() {
    DataFolderTest::SetUp();
    // Stamps and comparisons with today must not depend on the day the tests run.
    core::SetClockForTesting(kToday);
    core::Busy = 0;
}

// Undoes what a test or a run may have left in the globals, before the base class takes down its
// own part.
void MaintenanceTest::TearDown() {
    core::SetClockForTesting("");
    core::Busy = 0;
    // Flags set for one test would otherwise choose the run in a later one.
    core::MasterRecord.clear();
    // The runs open their tables with mode 1 on this shared handle; 0 keeps that from carrying
    // over to the next test.
    table::code4accessMode(core::CodeBaseHandle, 0);
    DataFolderTest::TearDown();
}

// Makes an empty table for each entry of the main catalogue. The layout for town has no entry
// there, so a test that needs that table must make it by name.
void MaintenanceTest::MakeAllTables(const std::vector<std::string>& leaveOut) {
    for (const auto& entry : core::IndexCatalogue(core::CatalogueVariant::Main)) {
        // Matches the catalogue's spelling exactly; a name that differs in case leaves nothing out
        // and gives no warning.
        if (std::find(leaveOut.begin(), leaveOut.end(), entry.tableName) != leaveOut.end()) continue;
        testing_support::MakeTable(folder.prefix(), FixtureLayout(entry.tableName));
    }
}

void MaintenanceTest::MakeTable(const std::string& tableName, const std::vector<std::string>& rows) {
    testing_support::MakeTable(folder.prefix(), FixtureLayout(tableName), rows);
}

std::string MaintenanceTest::Row(const std::string& tableName,
                                 const std::vector<std::pair<std::string, std::string>>& fields,
                                 bool deleted) {
    std::string rec = testing_support::Record(FixtureLayout(tableName), fields);
    // The first byte of a record is its deletion flag, and an asterisk marks it deleted.
    if (deleted) rec[0] = '*';
    return rec;
}

// Reads without a tag, so records come in file order and deleted ones are included. That is how a
// test can tell a packed table from one only reindexed.
std::vector<std::string> MaintenanceTest::Records(const std::string& tableName) {
    std::vector<std::string> out;
    table::Code4* cb = table::code4initVB();
    // Keeps the index out of it, so the records can be read whatever state the index file is in.
    table::code4autoOpen(cb, 0);
    if (table::Data4* d = table::d4open(cb, folder.prefix() + tableName)) {
        for (int rc = table::d4top(d); rc == 0; rc = table::d4skip(d, 1))
            out.push_back(table::d4recordLow(d));
    } else {
        ADD_FAILURE() << "cannot open " << tableName;
    }
    // Reached after a failed open as well, so the handle is released on both paths.
    table::code4initUndo(cb);
    return out;
}

std::string MaintenanceTest::FileBytes(const std::string& fileName) const {
    // Binary mode keeps line-end translation from changing the bytes. If the file cannot be
    // opened, nothing is copied and the result is an empty string.
    std::ifstream in(table::ResolveDataFile(folder.prefix(), fileName), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace maintenance_tests
