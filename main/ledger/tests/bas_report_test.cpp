#include "bas_report_fixture.h"

namespace {

using namespace bas_report_tests;

TEST_F(BasReport, SalesSideSplitsByTaxCodeAndAdjustmentGst) {
    const std::vector<std::string> lines = Run(November());
    testing_support::ExpectGoldenFile(std::string(LEDGER_GOLDEN_DIR) + "bas_sales.fil",
                                      folder.readFile("abreport36.fil"));
    ASSERT_EQ(lines.size(), 4u + 5 + 3);
    EXPECT_EQ(lines[0], " 7112  237 4312 5612 6912 8212 9512");
    EXPECT_EQ(lines[1], "BAS   Report from 01-11-2026 to 30-11-2026  Sales/Supplies.");
    // Tax codes 2 and 3 and the adjustment without GST are GST-free (50 + 20 + 50); tax code 0
    // and the adjustments with GST taxable (100 + 100 - 20); the opening balance, the unfinished,
    // consignment and proforma invoices and those outside the period count nowhere.
    EXPECT_EQ(lines[4], SalesRow("000001", "Alpha Framing", 120, 180, 18));
    // Without "Use Branch Office" the branch invoices count under the head office.
    EXPECT_EQ(lines[5], SalesRow("000002", "Beta Galleries Head Office", 0, 315, 31.5));
    EXPECT_EQ(lines[6], SalesRow("000003", "Beta Galleries North", 0, 0, 0));
    EXPECT_EQ(lines[9], "# 1" + std::string(135, '_'));
    EXPECT_EQ(lines[10], std::string(41, ' ') + Money(120, 13) + Money(495, 13) + Money(615, 13) + Money(49.5, 13) +
                             Money(664.5, 13));
    EXPECT_EQ(lines[11], "# 55 customers");
}

TEST_F(BasReport, ConsignmentAndProformaOnlyWithTheirBoxes) {
    struct Case {
        bool consignment, proforma;
        double taxable, gst;
    };
    for (const Case& c : {Case{false, false, 180, 18}, Case{true, false, 210, 21}, Case{false, true, 220, 22},
                          Case{true, true, 250, 25}}) {
        SCOPED_TRACE(std::to_string(c.consignment) + std::to_string(c.proforma));
        BasSelection s = November();
        s.includeConsignment = c.consignment;
        s.includeProforma = c.proforma;
        EXPECT_EQ(RowOf(Run(s), "000001"), SalesRow("000001", "Alpha Framing", 120, c.taxable, c.gst));
    }
}

TEST_F(BasReport, BranchOfficeCountsEachBranchInvoiceOnceUnderItsBranch) {
    BasSelection s = November();
    s.onlyWithValues = true;
    const std::vector<std::string> clear = Run(s);
    s.useBranchOffice = true;
    const std::vector<std::string> ticked = Run(s);
    EXPECT_EQ(core::CustomerCodeColumn, 30);
    EXPECT_EQ(RowOf(ticked, "000002"), SalesRow("000002", "Beta Galleries Head Office", 0, 15, 1.5));
    EXPECT_EQ(RowOf(ticked, "000003"), SalesRow("000003", "Beta Galleries North", 0, 100, 10));
    EXPECT_EQ(RowOf(ticked, "000004"), SalesRow("000004", "Beta Galleries South", 0, 200, 20));
    EXPECT_EQ(ticked.back(), "# 54 customers");
    EXPECT_EQ(clear.back(), "# 52 customers");
    // Nothing dropped, nothing counted twice.
    EXPECT_EQ(ticked[ticked.size() - 2], clear[clear.size() - 2]);

    // One branch chosen: its own invoices only.
    s.customerCode = "000003";
    const std::vector<std::string> branch = Run(s);
    ASSERT_EQ(branch.size(), 8u);
    EXPECT_EQ(branch[4], SalesRow("000003", "Beta Galleries North", 0, 100, 10));
}

TEST_F(BasReport, PurchaseSideSplitsCapitalOtherAndGst) {
    const std::vector<std::string> lines = Run(November(true));
    testing_support::ExpectGoldenFile(std::string(LEDGER_GOLDEN_DIR) + "bas_purchases.fil",
                                      folder.readFile("abreport36.fil"));
    ASSERT_EQ(lines.size(), 4u + 3 + 3);
    EXPECT_EQ(lines[0], " 7127  240 4210 5410 6610 7810 90101021011410");
    EXPECT_EQ(lines[1], " Business Activity Info  01-11-2026 to 30-11-2026.");
    // Capital: the adjustment on 2100 (100), the service line on 3999 (40), the expense on 2100
    // (200). Other: both product lines (30 + 30), the service line on 4000 (10) and the three
    // service lines of the unfinished invoice (9). Their GST 10 + 3 + 4 + 20 + 3 x 0.333.
    auto row = [](const std::string& start, double capital, double other, double noGst, double creditable,
                  double gst) {
        std::string line = start;
        for (double amount : {capital, other, capital + other, noGst, creditable, gst, capital + other + gst})
            line += Money(amount, 12);
        return line;
    };
    EXPECT_EQ(lines[4], row(" 000001 " + core::PadRight("Paper Company", 30) + " ", 340, 79, 40, 379, 37.999));
    EXPECT_EQ(lines[5], row(" 000002 " + core::PadRight("Glass Supplies", 30) + " ", 0, 0, 0, 0, 0));
    EXPECT_EQ(lines[9], "# 53 suppliers");
}

TEST_F(BasReport, ThreeGstsOfAThirdPrintAsOneDollar) {
    // Only the unfinished invoice's three service lines: 3 x 0.333 GST.
    Make(records::Sadjust);
    Make(records::Expense);
    Make(records::Sinvoice, {SupplierInvoice("000001", "U0000001", "20261115")});
    BasSelection s = November(true);
    s.supplierEntry = "000001 PAPERCO    Paper Company";
    const std::vector<std::string> lines = Run(s);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[4].substr(39), Money(0, 12) + Money(9, 12) + Money(9, 12) + Money(0, 12) + Money(9, 12) +
                                       "        1.00" + Money(10, 12));
    EXPECT_EQ(lines[7], "# 51 suppliers");
}

// A run over every customer or supplier reads the tables whole and hands each one its records in
// the order of the tags a run for one chosen customer or supplier seeks along: records stored out
// of date order, equal keys, deleted records, a customer, supplier and invoice with nothing, give
// every line that run gives.
TEST_F(BasReport, EveryOwnerReadWholeGivesTheLinesOfOneSought) {
    auto deleted = [](std::string record) {
        record[0] = '*';
        return record;
    };
    Make(records::Invoice,
         {Invoice("00000301", "000001", "20261120", 0.1, 0.01), Invoice("00000302", "000002", "20261105", 7.77, 0.7),
          Invoice("00000303", "000001", "20261101", 1000.0 / 3, 100.0 / 3),
          deleted(Invoice("00000304", "000001", "20261110", 9000, 900)),
          Invoice("00000305", "000001", "20261120", 0.2, 0.02, "2"),
          Invoice("00000306", "000003", "20261120", 33.33, 3.33, "0", "0", "0", "000004"),
          Invoice("00000307", "000001", "20261120", 1e-3, 0, "0", "1"),
          Invoice("00000308", "000002", "20261031", 50, 5, "0", "0", "0", "000003"),
          Invoice("00000309", "000002", "20261130", 0.3, 0.03, "0", "0", "0", "000003"),
          Invoice("00000310", "000001", "20261101", 1.0 / 7, 0.01), Invoice("00000311", "000004", "20261201", 1, 1)});
    Make(records::Adjust, {Adjustment("000001", "20261115", -22, -2), Adjustment("000002", "20261101", 3.3, 0.3),
                           deleted(Adjustment("000001", "20261112", 500, 50)),
                           Adjustment("000001", "20261101", 0.07, 0), Adjustment("000001", "20261115", 1.0 / 3, 0.03),
                           Adjustment("000004", "20261130", 10, 1)});
    Make(records::Sinvoice,
         {SupplierInvoice("000001", "INV001", "20261110"), SupplierInvoice("000002", "G77", "20261201"),
          SupplierInvoice("000001", "U0000001", "20261105"), deleted(SupplierInvoice("000001", "GONE", "20261111")),
          SupplierInvoice("000001", "INV000", "20261110"), SupplierInvoice("000002", "EMPTY", "20261115")});
    Make(records::SinvProd, {ProductLine("INV001", 3, 10, 1), ProductLine("GONE", 5, 500, 50),
                             ProductLine("INV000", 1.0 / 3, 3, 0.3), deleted(ProductLine("INV001", 9, 99, 9)),
                             ProductLine("INV001", 3, 10, 0), ProductLine("G77", 1, 100, 10)});
    Make(records::SinvServ, {ServiceLine("INV001", "3999", 1, 40, 4), ServiceLine("U0000001", "6100", 3, 1, 0.111),
                             ServiceLine("INV000", "2100", 7, 0.07, 0),
                             deleted(ServiceLine("U0000001", "6100", 3, 1000, 100)),
                             ServiceLine("U0000001", "6100", 3, 1, 0.111), ServiceLine("INV001", "4000", 2, 5, 0)});
    Make(records::Expense, {Expense("000002", "20261120", "6100", 33, 3), Expense("000001", "20261120", "2100", 220, 20),
                            deleted(Expense("000001", "20261121", "2100", 7000, 700)),
                            Expense("000001", "20261102", "6100", 1.0 / 3, 0.03)});

    for (bool branches : {false, true}) {
        SCOPED_TRACE(branches);
        BasSelection s = November();
        s.useBranchOffice = branches;
        const std::vector<std::string> every = Run(s);
        ASSERT_EQ(every.size(), 4u + 5 + 3);
        for (const char* code : {"000001", "000002", "000003", "000004", "000005"}) {
            SCOPED_TRACE(code);
            s.customerCode = code;
            EXPECT_EQ(RowOf(every, code), Run(s)[4]);
        }
    }
    BasSelection s = November();
    // 0.2 at tax code 2 and 0.07 without GST free; 0.10 + 333.33 + 0.14 - 20 + 0.30 taxable; GST
    // 0.01 + 33.33 + 0.02 + 0.01 - 2 + 0.03.
    EXPECT_EQ(RowOf(Run(s), "000001"), SalesRow("000001", "Alpha Framing", 0.27, 313.87, 31.40))
        << "the deleted invoice and adjustment count nowhere";

    const std::vector<std::string> every = Run(November(true));
    ASSERT_EQ(every.size(), 4u + 3 + 3);
    for (const char* entry : {"000001 PAPERCO", "000002 GLASSCO", "000003 IDLE"}) {
        SCOPED_TRACE(entry);
        s = November(true);
        s.supplierEntry = entry;
        EXPECT_EQ(every[4 + static_cast<size_t>(entry[5] - '1')], Run(s)[4]);
    }
}

TEST_F(BasReport, ReversedPeriodOrAChoiceNoLongerStoredGivesZeroTotals) {
    for (bool purchases : {false, true}) {
        SCOPED_TRACE(purchases);
        BasSelection s = November(purchases);
        s.from = "30-11-2026";
        s.to = "01-11-2026";
        s.onlyWithValues = true;
        std::vector<std::string> lines = Run(s);
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(lines[4], "# 1" + std::string(135, '_'));
        std::string zeros(purchases ? 39 : 41, ' ');
        for (int i = 0; i < (purchases ? 7 : 5); ++i)
            zeros += Money(0, purchases ? 12 : 13);
        EXPECT_EQ(lines[5], zeros);
        EXPECT_EQ(lines[6], purchases ? "# 50 suppliers" : "# 50 customers");

        s = November(purchases);
        s.customerCode = "000077";
        s.supplierEntry = "000077 GONE       Gone";
        lines = Run(s);
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(lines[6], purchases ? "# 50 suppliers" : "# 50 customers");
    }
}

// What a purge of November left: what the removed documents fed into the BAS figures by day, the
// ledger's carry (which the report does not read: its balances forward would show), and the
// cut-offs. The supplier invoices were purged only to October.
void WritePurgeOfNovember(testing_support::TempDataFolder& folder) {
    struct Figure {
        char figure;
        const char* day;
        double amount;
    };
    std::string figures;
    for (const Figure& f :
         {Figure{'G', "20261105", 50}, Figure{'G', "20261201", 9}, Figure{'P', "20261020", 110},
          Figure{'P', "20261110", 220}, Figure{'S', "20261015", 70}, Figure{'S', "20261105", 550},
          Figure{'T', "20261020", 10}, Figure{'T', "20261110", 20}})
        figures += f.figure + std::string(f.day) + Money(f.amount, 12) + "\r\n";
    folder.writeFile("Purgebas.dat", figures);
    folder.writeFile("Ledcarry.dat", "2140202611     -600.00\r\n3110202611     -330.00\r\n");
    folder.writeFile("Purged.dat", "C2026113020270105\r\nI2026103120270105\r\nS2026113020270105\r\n");
}

TEST_F(BasReport, APurgedPeriodSaysSoWithTheRemovedDocumentsFiguresInTheirColumns) {
    BasSelection december = November();
    december.from = "01-12-2026";
    december.to = "31-12-2026";
    BasSelection decemberPurchases = december;
    decemberPurchases.purchases = true;
    const std::vector<std::string> keptSales = Run(december), keptPurchases = Run(decemberPurchases);
    const std::vector<std::string> november = Run(November());
    const std::vector<std::string> novemberPurchases = Run(November(true));
    WritePurgeOfNovember(folder);

    EXPECT_EQ(Run(december), keptSales);
    EXPECT_EQ(Run(decemberPurchases), keptPurchases);

    // The purged month, said first, with the removed documents' sales ex GST, GST and sales with
    // GST under the kept documents' columns, then the lines as before.
    const std::vector<std::string> lines = Run(November());
    ASSERT_EQ(lines.size(), november.size() + 3);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              std::vector<std::string>(november.begin(), november.begin() + 4));
    EXPECT_EQ(lines[4],
              "# 1Documents dated to 30-11-2026 were removed by the purge of 05-01-2027: this report "
              "shows only those kept.");
    EXPECT_EQ(lines[5], "# 1What the ledger keeps of the removed documents dated 01-11-2026 to 30-11-2026:");
    const std::string blanks(2 * 13, ' ');
    EXPECT_EQ(lines[6], " " + core::PadRight("Removed documents", 39) + " " + blanks + Money(500, 13) +
                            Money(50, 13) + Money(550, 13));
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 7, lines.end()),
              std::vector<std::string>(november.begin() + 4, november.end()));
    // The figure line stands in the kept lines' columns.
    EXPECT_EQ(lines[6].size(), november[4].size());

    // A period from the middle of October: the removed documents of its days.
    BasSelection autumn = November();
    autumn.from = "15-10-2026";
    EXPECT_EQ(Run(autumn)[5],
              "# 1What the ledger keeps of the removed documents dated 15-10-2026 to 30-11-2026:");
    EXPECT_EQ(Run(autumn)[6], " " + core::PadRight("Removed documents", 39) + " " + blanks + Money(570, 13) +
                                  Money(50, 13) + Money(620, 13));
    autumn.from = "16-10-2026";
    EXPECT_EQ(Run(autumn)[6], " " + core::PadRight("Removed documents", 39) + " " + blanks + Money(500, 13) +
                                  Money(50, 13) + Money(550, 13));

    // The purchase side: only its other documents were purged as far as November; their
    // acquisitions ex GST under "Combined", the GST paid under "G20", the total under "TOTAL".
    const std::vector<std::string> purchases = Run(November(true));
    ASSERT_EQ(purchases.size(), novemberPurchases.size() + 3);
    EXPECT_EQ(purchases[4],
              "# 1Supplier adjustments, payments and expenses dated to 30-11-2026 were removed by the "
              "purge of 05-01-2027: this report shows only those kept.");
    EXPECT_EQ(purchases[5],
              "# 1What the ledger keeps of the removed documents dated 01-11-2026 to 30-11-2026:");
    const std::string blank(12, ' ');
    EXPECT_EQ(purchases[6], " " + core::PadRight("Removed documents", 37) + " " + blank + blank +
                                Money(200, 12) + blank + blank + Money(20, 12) + Money(220, 12));
    EXPECT_EQ(purchases[6].size(), novemberPurchases[4].size());

    // A period of the purge with no removed document in it: said so, no figures.
    BasSelection spring = November();
    spring.from = "01-04-2026";
    spring.to = "30-06-2026";
    const std::vector<std::string> empty = Run(spring);
    EXPECT_EQ(empty[5],
              "# 1What the ledger keeps of the removed documents dated 01-04-2026 to 30-06-2026: nothing.");
    EXPECT_EQ(empty[6].rfind("# 1", 0), std::string::npos);
}

} // namespace
