#include "main/sales/screens/CalculateFreight.h"

#include <gtest/gtest.h>

#include "core/formats.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "main/jobs/task_state.h"
#include "main/jobs/temp_task_file.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "records/customer.h"
#include "records/freight.h"
#include "records/job.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/task.h"
#include "sales_fixture.h"

namespace {

using core::PadRight;
using sales_tests::ProductLine;
using sales_tests::Right;
using sales_tests::Row;

const std::string kJob = "00000777";

std::string Rates(const std::string& postcode, const std::string& basic, const std::string& rate,
                  const std::string& markup) {
    return Row(records::Freight,
               {{"POSTCODE", postcode}, {"BASIC", Right(basic)}, {"RATE", Right(rate)}, {"MARKUP", markup}});
}

std::string Carton(const std::string& code, const std::string& volume, const std::string& weight) {
    return Row(records::Prodmore, {{"CODE", code}, {"CARTONVOL", Right(volume)}, {"CARTONWT", Right(weight, 6)}});
}

// A task of the job: an image of width x height mm framed in `moulding`.
std::string Task(const std::string& taskNo, int quantity, int width, int height, const std::string& moulding) {
    return Row(records::Task, {{"JOBNUM", kJob},
                               {"TASKNUM", taskNo},
                               {"DESCRIPTN", "Framed print"},
                               {"QTY", Right(std::to_string(quantity), 4)},
                               {"C1CODE", "ART"},
                               {"IMGTOP", Right(std::to_string(width), 4)},
                               {"IMGSIDE", Right(std::to_string(height), 4)},
                               {"MOULDINGS", PadRight(moulding, 9)}});
}

class Freight : public sales_tests::SalesTest {
  protected:
    void SetUp() override {
        SalesTest::SetUp();
        core::FormulaRecord = std::string(256, ' ');
        core::UserId = "AB";
        core::MasterRecord = Customer("3056");
        // The editor that opens the calculator: where the result goes, how many tasks its list shows.
        sales::CalculateFreight::ShowFreight = [this](std::string_view text) { freight = text; };
        sales::CalculateFreight::ListedTasks = 0;
        sales::CalculateFreight::FreightMode = 0;
    }
    void TearDown() override {
        sales::CalculateFreight::ShowFreight = nullptr;
        sales::CalculateFreight::ListedTasks = 0;
        sales::CalculateFreight::FreightMode = 0;
        if (!jobs::TaskFileName.empty()) jobs::RemoveTaskFile();
        core::FormulaRecord.clear();
        core::UserId.clear();
        SalesTest::TearDown();
    }

    static std::string Customer(const std::string& postcode) {
        return Row(records::Customer, {{"CODE", "000123"}, {"NAME", "Harbour Galleries"}, {"ADDR4", postcode}});
    }

    // The tables the invoice editor holds open for the calculator.
    void MakeTables() {
        MakeTable(records::Freight, rates);
        MakeTable(records::Prodmore, cartons);
        MakeTable(records::Product, {Row(records::Product, {{"CODE", "ART"}, {"DESCRIPTIN", "Print"}}),
                                     Row(records::Product, {{"CODE", "MLDF"}, {"DESCRIPTIN", "Flat moulding"}})});
        MakeTable(records::Job, {Row(records::Job, {{"JOBNUM", kJob}})});
        MakeTable(records::Task, tasks);
        core::OpenTable("Product", 2, "CODE", 2);
        core::OpenTable("Job", 12, "JOBNUM", 12);
        core::OpenTable("Task", 13, "JOBNUM", 13);
        core::OpenTable("prodmore", 16, "CODE", 16);
        core::OpenTable("Freight", 20, "POSTCODE", 20);
    }
    void Lines(const std::vector<std::pair<std::string, int>>& lines) {
        sales::ProductLines.assign(sales::kProductLinePlaces, "");
        for (size_t i = 0; i < lines.size(); ++i)
            sales::ProductLines[i] = ProductLine(lines[i].first, lines[i].second, 10.0);
    }
    // "Calculate " on an open calculator: the result shown.
    std::string Calculate(sales::CalculateFreight& f) {
        ui.Click(f.Command1);
        return f.Label1(5).Caption();
    }

    std::vector<std::string> rates = {Rates("3056", "0.00", "1.2000", "0"), Rates("0800", "12.50", "2.0000", "20"),
                                      Rates("3999", "0.00", "1000.000", "0"),
                                      Rates("4000", "10.00", "1.2000", "15")};
    std::vector<std::string> cartons = {
        Carton("CTN4", "0.0500", "4.00"), Carton("CTN8", "0.0500", "8.00"), Carton("NOWT", "0.0100", "0"),
        Carton("NOVOL", "", "3.00"),
        // The moulding of the tasks: 30 mm deep.
        Row(records::Prodmore, {{"CODE", "MLDF"}, {"MOULDDEPTH", "   30"}})};
    std::vector<std::string> tasks;
    std::string freight; // the opening editor's freight label
    ui::testing::UiDriver ui;
};

TEST_F(Freight, EachProductLineIsChargedByTheGreaterOfCartonAndCubicWeight) {
    MakeTables();
    // Factor 125 and rate 1.2 (postcode 3056), no basic charge and no markup.
    const struct {
        std::string code;
        int qty;
        std::string shown;
        bool reported;
    } cases[] = {
        {"CTN4", 2, "   15.00", false},  // 0.05 m3 x 125 = 6.25 kg over 4 kg
        {"CTN8", 2, "   19.20", false},  // 8 kg over 6.25 kg
        {"NOWT", 2, "    3.00", true},   // no weight: 1.25 kg cubic, reported
        {"NOVOL", 1, "    3.60", true},  // no volume: 3 kg, reported
        {"NOREC", 5, "    0.00", false}, // no prodmore record: nothing, not reported
    };
    for (const auto& c : cases) {
        Lines({{c.code, c.qty}});
        sales::CalculateFreight f;
        ui.Open(f);
        EXPECT_EQ(f.Text1(1).Text(), "125");
        if (c.reported)
            ui.ExpectMsgBox("Following product codes are missing weight or volume values  .." + PadRight(c.code, 9) +
                            " ");
        EXPECT_EQ(Calculate(f), c.shown) << c.code;
        EXPECT_EQ(freight, c.shown) << "the editor's freight label";
        ui.VerifyAllShown();
    }

    // All lines at once add up; every code missing a value is listed, not only the first 21.
    std::vector<std::pair<std::string, int>> all = {{"CTN4", 2}, {"CTN8", 2}, {"NOWT", 2}, {"NOREC", 5}};
    std::string listed = PadRight("NOWT", 9) + " ";
    for (int i = 0; i < 22; ++i) {
        all.push_back({"NOVOL", 1});
        listed += PadRight("NOVOL", 9) + " ";
    }
    Lines(all);
    sales::CalculateFreight f;
    ui.Open(f);
    ui.ExpectMsgBox("Following product codes are missing weight or volume values  .." + listed);
    EXPECT_EQ(Calculate(f), core::FormatMoney(15 + 19.2 + 3 + 22 * 3.6, 8));
}

TEST_F(Freight, TheMarkupCoversTheBasicChargeAndTheTableRatesWin) {
    core::MasterRecord = Customer("4000");
    MakeTables();
    sales::CalculateFreight f;
    ui.Open(f);
    EXPECT_EQ(f.Text1(0).Text(), "4000");
    EXPECT_EQ(f.Text1(2).Text(), "10.00");
    EXPECT_EQ(f.Text1(3).Text(), "1.2000");
    EXPECT_EQ(f.Text1(4).Text(), "15");
    EXPECT_EQ(Calculate(f), "   11.50") << "basic 10 alone, 15 % on top";
    ui.Screenshot(f, "CalculateFreight.png");
    EXPECT_EQ(freight, "   11.50");

    // A typed basic charge gives way to the table's when the box is left; the factor stays typed.
    Lines({{"CTN4", 2}});
    ui.Type(f.Text1(2), "50");
    ui.Type(f.Text1(1), "200");
    EXPECT_EQ(Calculate(f), core::FormatMoney((10 + 2 * 10 * 1.2) * 1.15, 8)) << "0.05 m3 at 200 = 10 kg";
    EXPECT_EQ(f.Text1(2).Text(), "10.00");
    EXPECT_EQ(f.Text1(1).Text(), "200");

    // A box without a number counts 0.
    ui.Type(f.Text1(1), "x");
    EXPECT_EQ(Calculate(f), core::FormatMoney((10 + 2 * 4 * 1.2) * 1.15, 8));
}

TEST_F(Freight, ThePostcodeIsZeroFilledAndLookedUp) {
    // A three-digit postcode is reported, then its rates found as 0800.
    core::MasterRecord = Customer("800");
    MakeTables();
    {
        ui.ExpectMsgBox("There is a problem with the PostCode for this customer!");
        sales::CalculateFreight f;
        ui.Open(f);
        EXPECT_EQ(f.Text1(0).Text(), "0800");
        EXPECT_EQ(f.Text1(2).Text(), "12.50");
        EXPECT_EQ(f.Text1(3).Text(), "2.0000");
        EXPECT_EQ(f.Text1(4).Text(), "20");
        EXPECT_EQ(Calculate(f), "   15.00");
    }

    // A postcode without rates: the boxes wait for the user.
    core::MasterRecord = Customer("2999");
    ui.ExpectMsgBox("Post Code for this customer was not found!");
    sales::CalculateFreight f;
    ui.Open(f);
    ui.Focus(f.Text1(0));
    EXPECT_EQ(f.Text1(0).Text(), "2999");
    EXPECT_EQ(f.Text1(1).Text(), "125");
    EXPECT_EQ(f.Text1(2).Text(), "");
    EXPECT_EQ(f.Text1(3).Text(), "");
    EXPECT_EQ(f.Text1(4).Text(), "15");

    // Rates typed for a postcode not in the table stay as typed; each box left says so.
    ui.ExpectMsgBox("Post Code was not found in the Rates Table!");
    ui.Type(f.Text1(2), "20");
    ui.ExpectMsgBox("Post Code was not found in the Rates Table!");
    ui.Focus(f.Text1(3));
    EXPECT_EQ(f.Text1(2).Text(), "20");
    ui.ExpectMsgBox("Post Code was not found in the Rates Table!");
    EXPECT_EQ(Calculate(f), "   23.00");

    // Typing a postcode of the table loads its rates as the box is left.
    ui.Type(f.Text1(0), "4000");
    ui.Focus(f.Text1(1));
    EXPECT_EQ(f.Text1(2).Text(), "10.00");
    EXPECT_EQ(f.Text1(3).Text(), "1.2000");
}

TEST_F(Freight, EnterWalksTheBoxesToCalculate) {
    MakeTables();
    sales::CalculateFreight f;
    ui.Open(f);
    ui.Focus(f.Text1(0));
    EXPECT_EQ(f.Text1(0).SelLength(), 4) << "entering a box selects it";
    for (int i = 1; i <= 4; ++i) {
        ui.PressKey(ui::vbKeyReturn);
        EXPECT_TRUE(f.Text1(i).HasFocus()) << i;
        EXPECT_EQ(f.Text1(i).SelLength(), static_cast<int>(f.Text1(i).Text().size())) << i;
    }
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Command1.HasFocus());
    ui.Click(f.Command2);
    EXPECT_FALSE(f.IsLoaded());
}

TEST_F(Freight, AnInvoiceChargesTheTasksOfItsJobOnlyWhileItsListShowsThem) {
    // 497 x 697 framed without moulding width: 500 x 700 overall, packed 540 x 740 x 70 mm;
    // at factor 125 that is 3.4965 kg, at 1000 a kilogram 3496.50. The second task's moulding
    // has no prodmore record: nothing.
    tasks = {Task("01", 1, 497, 697, "MLDF"), Task("02", 3, 497, 697, "MLDX")};
    core::MasterRecord = Customer("3999");
    MakeTables();
    jobs::JobNumber = kJob;
    {
        sales::CalculateFreight f;
        ui.Open(f);
        EXPECT_EQ(Calculate(f), "    0.00") << "no tasks listed";
    }
    sales::CalculateFreight::ListedTasks = 2;
    sales::CalculateFreight f;
    ui.Open(f);
    EXPECT_EQ(Calculate(f), " 3496.50");
    EXPECT_EQ(freight, " 3496.50");
    // The job gone from the Job table: no tasks.
    jobs::JobNumber = "00000778";
    EXPECT_EQ(Calculate(f), "    0.00");
}

TEST_F(Freight, AQuoteChargesTheTasksOfItsTaskFile) {
    core::MasterRecord = Customer("3999");
    MakeTables();
    sales::CalculateFreight::FreightMode = 100;
    ASSERT_TRUE(jobs::CreateTaskFile());
    {
        sales::CalculateFreight f;
        ui.Open(f);
        EXPECT_EQ(Calculate(f), "    0.00") << "an empty task file";
    }
    for (const std::string& task : {Task("01", 2, 497, 697, "MLDF"), Task("02", 1, 497, 697, "MLDX")}) {
        jobs::TaskBuffer = task;
        jobs::AppendTask();
    }
    sales::CalculateFreight f;
    ui.Open(f);
    EXPECT_EQ(Calculate(f), " 6993.00");
    EXPECT_EQ(freight, " 6993.00") << "the quote editor's label";
}

} // namespace
