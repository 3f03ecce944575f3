/*
 * Checks a sales document's totals both as worked out from its lines and as read back from a
 * stored header record. DocumentTotals works from the DocumentFigures passed to it and leaves
 * core::GstRate alone; HeldDocumentFigures fills such figures from the editor's global lines, job,
 * date and price level. StoredInvoiceTotals takes a fixed-width record instead, finds the discount
 * base by core::DocumentKind, and does set core::GstFree, core::GstRate and core::PriceLevel.
 * Marker values put in those globals beforehand tell a value that was set from one that was left.
 */
#include "main/sales/document_totals.h"

#include "core/run_state.h"
#include "sales_fixture.h"

using sales_tests::ProductLine;
using sales_tests::ServiceLine;

namespace {

// The three inputs DocumentTotals takes of the document's header.
struct Header {
    int taxCode = 0;
    std::string deposit = "0.00";
    std::string discount;
};

class DocumentTotalsTest : public sales_tests::SalesTest {};

// In the second case the discount base is 2 x 50 = 100, because the special-price line of 50 and
// the service of 30 stay out of it. The 10% gives 10.00, the nett is 150 + 30 - 10 = 170 and the
// GST 17.00. In the job case 5% comes off the job price alone, so the nett is 100 - 10 + 200 - 10
// = 280.
TEST_F(DocumentTotalsTest, DiscountJobAndGstAreWorkedOutFromTheLines) {
    using Totals = std::array<double, 12>;
    struct Case {
        const char* what;
        std::vector<std::string> products, services;
        Header screen;
        std::string date = "20240315";
        std::string jobNumber;
        double jobCost = 0, jobPrice = 0;
        std::string jobDiscount;
        // The order is that of the named array in the loop below, so the two must change together.
        // In the 33.33% case the discount stays at 6.06606, while the nett of 12.13394 is rounded
        // to 12.13 and the GST of 1.213 to 1.21.
        Totals expected; // elements 1..11 (0 unused)
        double rate = 0.1;
    } cases[] = {
        // clang-format off
        {"no lines, a deposit", {}, {}, {0, "   50.00", "10%"}, "20240315", "", 0, 0, "",
         {0, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"10% of the lines not at a special price",
         {ProductLine("MOULD01", 2, 50, false, 20), ProductLine("GLASS02", 1, 50, true, 12.5)},
         {ServiceLine("Fitting", 1, 30)}, {0, "0.00", "10%"}, "20240315", "", 0, 0, "",
         {0, 0, 10, 52.5, 150, 30, 0, 0, 0, 170, 17, 100}},
        {"percent sign first, last line special",
         {ProductLine("MAT01", 4, 25), ProductLine("GLASS02", 1, 50, true)}, {}, {0, "0.00", "%10"},
         "20240315", "", 0, 0, "",
         {0, 0, 10, 0, 150, 0, 0, 0, 0, 140, 14, 100}},
        {"an amount over the base is taken whole",
         {ProductLine("MAT01", 1, 100)}, {ServiceLine("Fitting", 1, 30)}, {0, "0.00", "200"},
         "20240315", "", 0, 0, "",
         {0, 0, 200, 0, 100, 30, 0, 0, 0, -70, -7, 100}},
        {"a GST-free tax code", {ProductLine("MAT01", 1, 100)}, {}, {2, "0.00", ""},
         "20240315", "", 0, 0, "",
         {0, 0, 0, 0, 100, 0, 0, 0, 0, 100, 0, 100}, 0},
        {"a date before every GST period", {ProductLine("MAT01", 1, 100)}, {}, {0, "0.00", ""},
         "19990101", "", 0, 0, "",
         {0, 0, 0, 0, 100, 0, 0, 0, 0, 100, 0, 100}, 0},
        {"a job with 5% off its price", {ProductLine("MAT01", 1, 100)}, {}, {0, "0.00", "10%"},
         "20240315", "00000012", 80, 200, "5%",
         {0, 0, 10, 0, 100, 0, 10, 80, 200, 280, 28, 100}},
        {"a job discount without a job", {ProductLine("MAT01", 1, 100)}, {}, {0, "0.00", ""},
         "20240315", "", 0, 0, "5%",
         {0, 0, 0, 0, 100, 0, 0, 0, 0, 100, 10, 100}},
        {"33.33% off: the nett and the GST to the cent", {ProductLine("MAT-WHT", 1, 18.20)}, {},
         {0, "0.00", "33.33%"}, "20240315", "", 0, 0, "",
         {0, 0, 6.06606, 0, 18.2, 0, 0, 0, 0, 12.13, 1.21, 18.2}},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sales::DocumentFigures figures;
        figures.productLines = c.products;
        figures.serviceLines = c.services;
        figures.date = c.date;
        figures.jobNumber = c.jobNumber;
        // Slot 1 of the task totals is the job's cost and slot 2 its price; slot 3 of the charges
        // is the job discount, kept as text.
        figures.jobTaskTotals[1] = c.jobCost;
        figures.jobTaskTotals[2] = c.jobPrice;
        figures.jobCharges[3] = c.jobDiscount;
        // The totals are of the figures given and set nothing of the run state.
        core::GstRate = 9;
        const core::EditedDocumentTotals t =
            sales::DocumentTotals(figures, c.screen.taxCode, c.screen.deposit, c.screen.discount);
        const Totals named = {0,          t.deposit,  t.discount,    t.productCost,
                              t.products, t.services, t.jobDiscount, t.jobCost,
                              t.jobPrice, t.nett,     t.gst,         t.discountBase};
        for (size_t i = 1; i <= 11; ++i)
            EXPECT_NEAR(named[i], c.expected[i], 1e-9) << "element " << i;
        EXPECT_DOUBLE_EQ(t.gstRate, c.rate);
        EXPECT_DOUBLE_EQ(t.Total(), t.nett + t.gst);
        EXPECT_DOUBLE_EQ(core::GstRate, 9);
    }
}

// What an editor holds: the lines up to the first empty one, the attached job, the date and the
// level. The tax code is the document's own: what GstFree holds from another document does not
// count.
TEST_F(DocumentTotalsTest, HeldFiguresEndAtTheFirstEmptyLineAndTheTaxCodeIsTheDocumentsOwn) {
    // Slot 1 stays empty, so the list ends after MAT01 and the 999.00 in slot 2 must not be
    // counted.
    sales::ProductLines[0] = ProductLine("MAT01", 1, 100);
    sales::ProductLines[2] = ProductLine("MAT02", 1, 999); // after the end of the list
    // Slot 0 is empty here, so the service list ends before this line and comes out empty.
    sales::ServiceLines[1] = ServiceLine("Fitting", 1, 30);
    core::DocumentDate = "20240315";
    core::PriceLevel = 1;
    jobs::JobNumber = "00000012";
    jobs::JobCharges[3] = "5%";
    jobs::JobTaskTotals[2] = 200;
    const sales::DocumentFigures figures = sales::HeldDocumentFigures();
    EXPECT_EQ(figures.productLines, std::vector<std::string>{ProductLine("MAT01", 1, 100)});
    EXPECT_TRUE(figures.serviceLines.empty());
    EXPECT_EQ(figures.date, "20240315");
    EXPECT_EQ(figures.priceLevel, 1);
    EXPECT_EQ(figures.jobNumber, "00000012");
    EXPECT_EQ(figures.jobCharges[3], "5%");
    EXPECT_EQ(figures.jobTaskTotals[2], 200);
    EXPECT_TRUE(figures.tasks.empty());

    // Each case sets GstFree against the tax code: code 1 gives no GST although GstFree is 0, and
    // code 0 charges it although GstFree is 1.
    const struct {
        int taxIndex, gstFree;
        double gst, rate;
    } cases[] = {{1, 0, 0, 0}, {0, 1, 29, 0.1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taxIndex);
        core::GstFree = c.gstFree;
        const core::EditedDocumentTotals t = sales::DocumentTotals(figures, c.taxIndex, "0.00", "");
        EXPECT_DOUBLE_EQ(t.products, 100);
        EXPECT_DOUBLE_EQ(t.services, 0);
        // The line's 100 plus the job's 200 less 5% is 100 + 190 = 290, and a rate of 0.1 makes
        // the GST 29.
        EXPECT_DOUBLE_EQ(t.nett, 290);
        EXPECT_DOUBLE_EQ(t.gst, c.gst);
        EXPECT_DOUBLE_EQ(t.gstRate, c.rate);
    }
}

// An invoice record (256) or a quote record (240) with the fields at their positions.
std::string Record(size_t width, const std::vector<std::pair<int, std::string>>& fields) {
    // Positions count from 1, hence the subtraction below. Each text replaces as many characters
    // as it has, which keeps the record's width as long as the text fits.
    std::string record(width, ' ');
    for (const auto& [position, text] : fields)
        record.replace(static_cast<size_t>(position - 1), text.size(), text);
    return record;
}

// The usual record holds products of 100, services of 50, GST of 13.50 and a cost of 60. A blank
// base falls back to 100 + 50 = 150, so 10% leaves 135, but a base written as 0.00 is taken as
// zero and gives no discount. With the job, the nett is 150 + 200 - 10 = 340 and the cost 60 + 70
// = 130.
TEST_F(DocumentTotalsTest, StoredTotalsComeFromTheHeaderRecordAlone) {
    const std::vector<std::pair<int, std::string>> usual = {
        {16, "20240315"}, {111, "  100.00"}, {119, "   50.00"}, {127, "   13.50"}, {103, "   60.00"}};
    struct Case {
        const char* what;
        size_t width;
        int kind;
        std::vector<std::pair<int, std::string>> extra;
        std::array<double, 5> totals;
    } cases[] = {
        {"10% of the base", 256, 0, {{95, "10%"}, {250, " 150.00"}}, {0, 135, 13.5, 60, 15}},
        {"blank base: products + services", 256, 0, {{95, "10%"}}, {0, 135, 13.5, 60, 15}},
        {"base written as 0.00", 256, 0, {{95, "10%"}, {250, "   0.00"}}, {0, 150, 13.5, 60, 0}},
        {"base of 120", 256, 0, {{95, "10%"}, {250, " 120.00"}}, {0, 138, 13.5, 60, 12}},
        {"33.333% off: the nett to the cent, the discount as worked out",
         256,
         0,
         {{111, "  100.00"}, {119, "    0.00"}, {95, "33.333%"}, {250, " 100.00"}},
         {0, 66.67, 13.5, 60, 33.333}},
        {"a job with 5% off",
         256,
         0,
         {{159, "  200.00"}, {143, "5%"}, {151, "   70.00"}},
         {0, 340, 13.5, 130, 10}},
        {"a quote's base at 229", 240, 1, {{95, "10%"}, {229, " 120.00"}}, {0, 138, 13.5, 60, 12}},
        {"a quote read as an invoice", 240, 0, {{95, "10%"}, {229, " 120.00"}}, {0, 135, 13.5, 60, 15}},
        {"an invoice printed from the quote screen",
         256,
         -1,
         {{95, "10%"}, {250, " 120.00"}},
         {0, 138, 13.5, 60, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto fields = usual;
        // The extra fields go last so that they overwrite the usual ones at the same position, as
        // the 33.333% case does at 119.
        fields.insert(fields.end(), c.extra.begin(), c.extra.end());
        // Kind 1 reads the base at 229, kinds 0 and -1 at 250. A 240-character quote read as kind
        // 0 ends before 250, so its base counts as blank.
        core::DocumentKind = c.kind;
        const core::StoredDocumentTotals t = sales::StoredInvoiceTotals(Record(c.width, fields));
        const std::array<double, 5> read = {0, t.nett, t.gst, t.cost, t.discount};
        for (size_t i = 1; i <= 4; ++i)
            EXPECT_NEAR(read[i], c.totals[i], 1e-9) << "slot " << i;
    }
}

TEST_F(DocumentTotalsTest, StoredTotalsSetTheGstStateAndThePriceLevel) {
    struct Case {
        std::string tax, trade, date;
        int gstFree;
        double rate;
        int level;
    } cases[] = {
        {"0", "1", "20240315", 0, 0.1, 1},
        {"2", "0", "20240315", 2, 0, 0},
        {"0", "0", "19990101", 0, 0, 0},
        {" ", " ", "        ", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tax + c.trade + c.date);
        // None of these markers is an expected result, so a global that the call fails to set
        // shows up. Blank fields must give 0, not keep the marker.
        core::GstFree = 7;
        core::GstRate = 9;
        core::PriceLevel = 7;
        sales::StoredInvoiceTotals(Record(256, {{11, c.trade}, {14, c.tax}, {16, c.date}}));
        EXPECT_EQ(core::GstFree, c.gstFree);
        EXPECT_DOUBLE_EQ(core::GstRate, c.rate);
        EXPECT_EQ(core::PriceLevel, c.level);
    }
}

} // namespace
