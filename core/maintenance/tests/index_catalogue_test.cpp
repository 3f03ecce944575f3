/*
 * Pins down the index catalogue in both variants, from its bare data to the record order its keys
 * produce. The first tests compare counts, pack order and the differences between the variants
 * with lists written out here; the next parses each key against the fixture layouts and needs no
 * files. The last builds real indexes with the main program's rebuild and walks the tags through a
 * table handle of its own.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/maintenance/index_catalogue.h"
#include "core/maintenance/maintenance_runs.h"
#include "maintenance_fixture.h"
#include "platform/table/key_expression.h"
#include "platform/table/table_internal.h"

using core::CatalogueEntry;
using core::CatalogueVariant;
using core::IndexCatalogue;
using core::PackOrder;

namespace {

// Sums the tags over all entries, so that a tag added or lost anywhere in a variant shows up in
// one number.
int TagCount(CatalogueVariant variant) {
    int tags = 0;
    for (const auto& e : IndexCatalogue(variant))
        tags += static_cast<int>(e.tags.size());
    return tags;
}

// Compares names exactly, case included, and throws when the variant has no such entry, which
// fails the calling test.
const CatalogueEntry& Entry(CatalogueVariant variant, const std::string& tableName) {
    for (const auto& e : IndexCatalogue(variant))
        if (e.tableName == tableName) return e;
    throw std::out_of_range(tableName);
}

TEST(IndexCatalogue, CountsNumbersAndFlagsOfBothVariants) {
    for (auto variant : {CatalogueVariant::Main, CatalogueVariant::Supervisor}) {
        const auto& entries = IndexCatalogue(variant);
        ASSERT_EQ(entries.size(), 43u);
        std::set<int> packNumbers;
        for (size_t i = 0; i < entries.size(); ++i) {
            const CatalogueEntry& e = entries[i];
            // Numbers run from 1 in catalogue order, so an entry that moves must take the number
            // of its new place.
            EXPECT_EQ(e.number, static_cast<int>(i) + 1) << e.tableName;
            ASSERT_GE(e.tags.size(), 1u);
            ASSERT_LE(e.tags.size(), 9u);
            if (e.packNumber != 0) {
                // The insert reports false for a number already seen, so two tables sharing a
                // place in the pack order fail here. Zero is left out, as it marks a table that is
                // only reindexed.
                EXPECT_TRUE(packNumbers.insert(e.packNumber).second) << e.tableName;
            }
            for (const auto& t : e.tags) {
                EXPECT_LE(t.name.size(), 10u);
                // Keeps deleted records out of the tag, which is why a rebuild without a pack
                // still hides them from a reader going by that tag.
                EXPECT_EQ(t.filter, ".NOT.DELETED()");
                EXPECT_EQ(t.unique, 0);
                EXPECT_EQ(t.descending, 0);
            }
        }
        // Taken with the highest number being 35, this many distinct numbers leave no gap in a
        // sequence that starts at 1.
        EXPECT_EQ(packNumbers.size(), 35u);
        EXPECT_EQ(*packNumbers.rbegin(), 35);
    }
    // The supervisor's one tag more is JOBNUM on oTask.
    EXPECT_EQ(TagCount(CatalogueVariant::Main), 111);
    EXPECT_EQ(TagCount(CatalogueVariant::Supervisor), 112);
}

TEST(IndexCatalogue, PackOrderAndTheTablesOnlyReindexed) {
    const std::vector<std::string> expected = {
        "customer", "reps",     "Cdeliv",   "ProdGrp",  "Product",  "Adjust",   "Invoice",
        "Invprod",  "Invserv",  "InvDeliv", "SpecInst", "Job",      "Task",     "Quote",
        "Qprod",    "Qserv",    "Qdeliv",   "CredNote", "Credprod", "Credserv", "Crdeliv",
        "Receipt",  "Supplier", "Sadjust",  "Sorder",   "Sordprod", "Sordserv", "Sinvoice",
        "SinvProd", "SinvServ", "Expense",  "Spayment", "Posting",  "ServDes",  "DelivIns"};
    for (auto variant : {CatalogueVariant::Main, CatalogueVariant::Supervisor}) {
        std::vector<std::string> names;
        for (const auto& step : PackOrder(variant)) {
            // The step has its own spelling of the name, which can differ in case from the
            // entry's: Adjust here, adjust in the catalogue.
            names.push_back(step.tableName);
            // The name is already added, so the size is this step's place counted from 1: customer
            // must carry 1 and DelivIns 35.
            EXPECT_EQ(step.entry->packNumber, static_cast<int>(names.size()));
        }
        EXPECT_EQ(names, expected);

        // The other side of the pack order: 35 packed tables and these 8 make up the 43 entries.
        std::vector<std::string> reindexedOnly;
        for (const auto& e : IndexCatalogue(variant))
            if (e.packNumber == 0) reindexedOnly.push_back(e.tableName);
        std::vector<std::string> expectedOnly = {"oTask",    "Genled",  "Sdeliv",   "prodmore",
                                                 "StockChg", "CustAdd", "Product3", "Freight"};
        // The supervisor has Freight at 42 and Product3 at 43, the main program the other way
        // round.
        if (variant == CatalogueVariant::Supervisor) std::swap(expectedOnly[6], expectedOnly[7]);
        EXPECT_EQ(reindexedOnly, expectedOnly);
    }
    // The fixture has a layout for town, but the main program's rebuild must not touch that table.
    for (const auto& e : IndexCatalogue(CatalogueVariant::Main))
        EXPECT_NE(e.tableName, "town");
}

// Walks both catalogues side by side and writes each difference as a line of text, so that a
// failure names the table and the key. Four points give five lines, because the exchange of
// Product3 and Freight shows at both of their places.
TEST(IndexCatalogue, SupervisorDiffersInExactlyFourPoints) {
    const auto& mainEntries = IndexCatalogue(CatalogueVariant::Main);
    const auto& supervisorEntries = IndexCatalogue(CatalogueVariant::Supervisor);
    std::vector<std::string> differences;
    for (size_t i = 0; i < mainEntries.size(); ++i) {
        const auto& m = mainEntries[i];
        const auto& s = supervisorEntries[i];
        if (m.tableName != s.tableName) {
            differences.push_back(std::to_string(m.number) + " " + m.tableName + "/" + s.tableName);
            // With different tables at one place a comparison of their tags would only add noise;
            // the checks after the loop look at the moved entries.
            continue;
        }
        for (size_t t = 0; t < std::max(m.tags.size(), s.tags.size()); ++t) {
            // Tags are compared by position, so one that the supervisor has at the end of its list
            // is reported with a plus sign.
            if (t >= m.tags.size()) {
                differences.push_back(s.tableName + " +" + s.tags[t].name + " " + s.tags[t].expression);
            } else if (m.tags[t].expression != s.tags[t].expression || m.tags[t].name != s.tags[t].name) {
                differences.push_back(s.tableName + " " + s.tags[t].name + " " + s.tags[t].expression);
            }
        }
    }
    const std::vector<std::string> expected = {
        "adjust CODE CUSTCODE+DATE+NUMBER", "oTask +JOBNUM JOBNUM+TASKNUM",
        "Sadjust CODE SUPPCODE+DATE+NUMBER", "42 Product3/Freight", "43 Freight/Product3"};
    EXPECT_EQ(differences, expected);
    // The moved tables keep their content and carry the number of their new place.
    EXPECT_EQ(Entry(CatalogueVariant::Supervisor, "Freight").number, 42);
    EXPECT_EQ(Entry(CatalogueVariant::Supervisor, "Product3").number, 43);
    EXPECT_EQ(Entry(CatalogueVariant::Supervisor, "Freight").tags[0].expression, "POSTCODE");
}

// Every key expression parses against the table's header, to the width the layouts give.
TEST(IndexCatalogue, EveryKeyParsesToItsWidth) {
    // Quotes have every invoice tag but BRANCHCODE; credit notes the first six. The credit-note
    // tables have the widths of their invoice counterparts.
    const std::vector<std::pair<std::string, int>> invoiceTags = {
        {"INVNUM", 8},   {"CODE", 14},  {"DATE", 8},       {"INVTYPE2", 9}, {"UNFINISHED", 9},
        {"REPCODE", 11}, {"JOBNUM", 8}, {"BRANCHCODE", 6}, {"ORDERNUM", 19}};
    std::vector<std::pair<std::string, int>> quoteTags = invoiceTags;
    // Index 7 is BRANCHCODE. The position is fixed, so a tag put in before it in invoiceTags would
    // make this remove the wrong one.
    quoteTags.erase(quoteTags.begin() + 7);
    const std::vector<std::pair<std::string, int>> credNoteTags(invoiceTags.begin(), invoiceTags.begin() + 6);
    // Table, tag, key width.
    const std::map<std::string, std::vector<std::pair<std::string, int>>> widths = {
        {"customer", {{"CODE", 6}, {"SEARCHKEY", 10}, {"HEADOFFICE", 6}, {"REPCODE", 3}, {"POSTCODE", 16}}},
        {"reps", {{"CODE", 3}}},
        {"Cdeliv", {{"CODE", 6}}},
        {"ProdGrp", {{"GROUPNUM", 4}, {"DESCRIPTN", 30}}},
        {"Product", {{"GROUP", 13}, {"DESCRIPTN", 32}, {"CODE", 9}, {"JOBTASK", 10}, {"PICKFACE", 3}}},
        {"adjust", {{"CODE", 14}, {"DATE", 8}, {"NUMBER", 8}}},
        {"DelivIns", {{"DESC", 31}}},
        {"ServDes", {{"DESC", 30}}},
        {"Invoice", invoiceTags},
        {"Invprod", {{"INVNUM", 8}, {"PROD", 17}}},
        {"Invserv", {{"INVNUM", 8}}},
        {"Invdeliv", {{"INVNUM", 9}}},
        {"SpecInst", {{"CODE", 3}}},
        {"Job", {{"JOBNUM", 9}, {"DATE", 16}, {"WKSHTNUM", 16}, {"INVOICENUM", 8}, {"CUST", 14}}},
        {"Task", {{"GROUP", 12}, {"JOBNUM", 10}, {"PRODCODE", 17}}},
        {"oTask", {{"GROUP", 12}}},
        {"Quote", quoteTags},
        {"Qprod", {{"INVNUM", 8}, {"PROD", 17}}},
        {"Qserv", {{"INVNUM", 8}}},
        {"Qdeliv", {{"INVNUM", 9}}},
        {"CredNote", credNoteTags},
        {"Credprod", {{"INVNUM", 8}}},
        {"Credserv", {{"INVNUM", 8}}},
        {"Crdeliv", {{"INVNUM", 9}}},
        {"Receipt", {{"CODE", 14}, {"RECEIPTNUM", 8}, {"DATE", 8}, {"TYPE", 9}}},
        {"Supplier", {{"CODE", 6}, {"SEARCHKEY", 10}, {"POSTCODE", 10}}},
        {"Genled", {{"CODE", 4}, {"NAME", 32}}},
        {"Sadjust", {{"CODE", 14}, {"DATE", 8}, {"GLCODE", 12}, {"NUMBER", 8}}},
        {"Sorder", {{"ORDERNUM", 8}, {"DATE", 8}, {"SUPPCODE", 14}, {"FINDATE", 14}}},
        {"SordProd", {{"ORDNUM", 16}, {"PROD", 17}}},
        {"SordServ", {{"ORDNUM", 20}, {"GLCODE", 12}}},
        {"Sdeliv", {{"CODE", 6}}},
        {"Sinvoice", {{"INVNUM", 8}, {"ORDNUM", 8}, {"SUPPCODE", 15}, {"DATE", 8}, {"CODE", 14}}},
        {"SinvProd", {{"INVNUM", 8}, {"PROD", 9}}},
        {"SinvServ", {{"INVNUM", 8}, {"GLCODE", 4}}},
        {"Expense", {{"CODE", 22}, {"DATE", 12}, {"GLCODE", 12}, {"INVNUM", 14}}},
        {"Spayment", {{"CODE", 22}, {"DATE", 8}, {"CHEQNUM", 8}}},
        {"posting", {{"CODE1", 12}, {"CODE2", 12}, {"DATE", 8}}},
        {"prodmore", {{"CODE", 9}}},
        {"StockChg", {{"CODE", 17}, {"DATE", 17}}},
        {"CustAdd", {{"CODE", 6}, {"SEARCHKEY", 10}}},
        {"Product3", {{"CODE", 9}}},
        {"Freight", {{"POSTCODE", 4}}},
    };
    // The supervisor's keys that differ.
    std::map<std::string, std::vector<std::pair<std::string, int>>> supervisorWidths = widths;
    // Customer 6 and date 8 make 14 in the main program; the supervisor's key adds the number, 8
    // more, for 22.
    supervisorWidths["adjust"][0].second = 22;
    supervisorWidths["Sadjust"][0].second = 22;
    // Job number 8 and task number 2.
    supervisorWidths["oTask"].push_back({"JOBNUM", 10});

    for (auto variant : {CatalogueVariant::Main, CatalogueVariant::Supervisor}) {
        const auto& expected = variant == CatalogueVariant::Main ? widths : supervisorWidths;
        // Equal sizes, together with the lookup by name below, make sure that no table in the list
        // of widths is left unchecked.
        ASSERT_EQ(expected.size(), IndexCatalogue(variant).size());
        for (const auto& e : IndexCatalogue(variant)) {
            const records::Layout& layout = maintenance_tests::FixtureLayout(e.tableName);
            // A table header made from the layout's fields, so the key parser can run without a
            // file. The widths checked are therefore those of the fixture's field lengths.
            std::vector<table::FieldInfo> header;
            for (const auto& f : layout.fields())
                header.push_back({f.name, f.type, f.length, f.decimals, f.position - 1});
            std::vector<std::pair<std::string, int>> got;
            for (const auto& t : e.tags) {
                std::vector<table::KeyPiece> pieces;
                // An expectation rather than an assertion, so one bad key is reported and the
                // remaining keys are still parsed.
                EXPECT_TRUE(table::ParseKeyExpression(t.expression, header, pieces))
                    << e.tableName << " " << t.name << " " << t.expression;
                got.push_back({t.name, table::KeyWidth(pieces)});
            }
            // Compares tag names, their order and their widths at once. The lookup is
            // case-sensitive and throws for a name not in the list.
            EXPECT_EQ(got, expected.at(e.tableName)) << e.tableName;
        }
    }
}

// Adds reading by tag to the maintenance fixture, for tests that need to see the order an index
// gives.
class CatalogueKeysTest : public maintenance_tests::MaintenanceTest {
  protected:
    // The values of `field` in the order of the tag, as the main program's rebuild built it.
    std::vector<std::string> InTagOrder(const std::string& tableName, const std::string& tagName,
                                        const std::string& field) {
        std::vector<std::string> values;
        // A handle of its own, apart from the one the runs use, so no selected tag or open table
        // is shared with them.
        table::Code4* cb = table::code4initVB();
        // Turned off because the index file is opened by name below, where a failure to open it
        // can be noticed.
        table::code4autoOpen(cb, 0);
        table::Data4* d = table::d4open(cb, folder.prefix() + tableName);
        if (d && table::i4open(d, folder.prefix() + tableName) && table::d4tag(d, tagName)) {
            table::d4tagSelect(d, table::d4tag(d, tagName));
            // Ends at the first code other than 0, whether that is the end of the tag or an error,
            // so an error shows as a list that is too short.
            for (int rc = table::d4top(d); rc == 0; rc = table::d4skip(d, 1))
                values.push_back(
                    maintenance_tests::FixtureLayout(tableName).get(table::d4recordLow(d), field));
        } else {
            // Adds a failure without leaving the method, so the handle is still released and the
            // caller gets an empty list.
            ADD_FAILURE() << tableName << " " << tagName;
        }
        table::code4initUndo(cb);
        return values;
    }
};

// The orders the screens rely on, through the keys as the rebuild builds them.
TEST_F(CatalogueKeysTest, TagsOrderRecordsAsTheScreensExpect) {
    // Gives the rebuild a file for each catalogue entry; the tables under test are then made again
    // with records.
    MakeAllTables();
    // By customer and date, 3 and 4 share a key and come first, then 2 of the same customer, then
    // 1 of customer 000200. The deleted 5 would lead if it were indexed.
    MakeTable("Invoice",
              {Row("Invoice", {{"INVNUM", "1"}, {"CUSTCODE", "000200"}, {"DATE", "20260101"}}),
               Row("Invoice", {{"INVNUM", "2"}, {"CUSTCODE", "000100"}, {"DATE", "20260301"}}),
               Row("Invoice", {{"INVNUM", "3"}, {"CUSTCODE", "000100"}, {"DATE", "20260201"}}),
               Row("Invoice", {{"INVNUM", "4"}, {"CUSTCODE", "000100"}, {"DATE", "20260201"}}),
               Row("Invoice", {{"INVNUM", "5"}, {"CUSTCODE", "000100"}, {"DATE", "20260101"}}, true)});
    // The keys cut from U_NEXTYEAR are 200, blank and 100. Were the leading letters part of the
    // key, A would come before C.
    MakeTable("Product",
              {Row("Product", {{"CODE", "A"}, {"DESCRIPTIN", "Oak moulding"}, {"U_NEXTYEAR", "xx200"}}),
               Row("Product", {{"CODE", "B"}, {"DESCRIPTIN", "Ash moulding"}, {"U_NEXTYEAR", "xx   "}}),
               Row("Product", {{"CODE", "C"}, {"DESCRIPTIN", "Oak moulding"}, {"U_NEXTYEAR", "zz100"}})});
    const std::string text(30, 'x');
    // The two long texts differ only in character 31, which the key does not reach, and stand in
    // the reverse of their sorted order to prove it.
    MakeTable("DelivIns", {Row("DelivIns", {{"FLAG", "1"}, {"DESCRIPTN", "A comment"}}),
                           Row("DelivIns", {{"FLAG", "0"}, {"DESCRIPTN", text + "2"}}),
                           Row("DelivIns", {{"FLAG", "0"}, {"DESCRIPTN", text + "1"}})});
    // Customer and order number are equal, so B and A at character 13 decide. The digits before
    // them would give the opposite order if they counted.
    MakeTable(
        "Quote",
        {Row("Quote",
             {{"INVNUM", "1"}, {"CUSTCODE", "000100"}, {"ORDERNUM", "P1"}, {"FILL2", "123456789012B  "}}),
         Row("Quote",
             {{"INVNUM", "2"}, {"CUSTCODE", "000100"}, {"ORDERNUM", "P1"}, {"FILL2", "999999999999A  "}})});
    // No hook is set, so this run also has to do without a screen.
    core::RebuildIndexes(CatalogueVariant::Main, {});

    using V = std::vector<std::string>;
    struct Case {
        const char* table;
        const char* tag;
        const char* field;
        V order;
    } cases[] = {
        // Customer, then date, the stray parenthesis notwithstanding; equal keys by record
        // number; deleted records in no tag.
        {"Invoice", "CODE", "INVNUM", {"3", "4", "2", "1"}},
        {"Invoice", "INVNUM", "INVNUM", {"1", "2", "3", "4"}},
        // Characters 3 to 5 of U_NEXTYEAR, blank pick faces first.
        {"Product", "PICKFACE", "CODE", {"B", "C", "A"}},
        // Equal descriptions are both there.
        {"Product", "DESCRIPTN", "CODE", {"B", "A", "C"}},
        // Standing instructions before comments; texts equal in their first 30 characters
        // keep their record order.
        {"DelivIns", "DESC", "FLAG", {"0", "0", "1"}},
        {"DelivIns", "DESC", "DESCRIPTN", {text + "2", text + "1", "A comment"}},
        // Customer, order number, then characters 13 to 15 of FILL2.
        {"Quote", "ORDERNUM", "INVNUM", {"2", "1"}},
    };
    for (const auto& c : cases) {
        V got = InTagOrder(c.table, c.tag, c.field);
        // Removes the padding of the fixed-width field. For a blank value the search gives npos,
        // and adding 1 wraps to 0, so the whole text is erased.
        for (auto& v : got)
            v.erase(v.find_last_not_of(' ') + 1);
        EXPECT_EQ(got, c.order) << c.table << " " << c.tag;
    }
}

} // namespace
