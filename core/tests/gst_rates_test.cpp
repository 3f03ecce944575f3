/*
 * Checks which tax rate the periods in gst.dat give for a date, left as a fraction in the global
 * GstRate. Most tests write 20-byte records, open the file through the fixture and then look dates
 * up. Two of them append a record through a separate stream, to see whether an open file or a held
 * run picks the change up. A date outside the stored periods gives a rate of 0.
 */
#include "core/gst_rates.h"

#include <fstream>

#include "data_folder_fixture.h"

using core::GetGstRate;
using core::GstRate;

namespace {

// A gst.dat record: the rate text, the first day and the last day (8 blanks: no end).
std::string Period(const std::string& rate, const std::string& first, const std::string& last = "        ") {
    // The rate is padded to four characters, which with two days of eight makes the 20 bytes that
    // OpenRates passes when it opens the file.
    std::string rec = rate;
    rec.resize(4, ' ');
    return rec + first + last;
}

class GstRateTest : public core_tests::DataFolderTest {
  protected:
    void OpenRates(const std::string& bytes) {
        folder.writeFile("gst.dat", bytes);
        core::OpenDataFile("gst.dat", core::kGstRateFile, 20);
    }
};

TEST_F(GstRateTest, TheFirstPeriodHoldingTheDateGivesTheRate) {
    OpenRates(Period("10", "20000701", "20100630") + Period("12.5", "20100701") +
              Period("15", "20150101", "20151231"));
    struct Case {
        const char* date;
        double rate;
    } cases[] = {
        {"20000630", 0.0},   {"20000701", 0.1},   {"20100630", 0.1},
        {"20100701", 0.125}, {"20150601", 0.125}, // overlap: the earlier record wins
        {"29991231", 0.125},                      // open end
    };
    for (const auto& c : cases) {
        // No period gives this value, so a look-up that left GstRate alone would show, above all
        // where 0 is expected.
        GstRate = 9.0;
        GetGstRate(c.date);
        EXPECT_DOUBLE_EQ(GstRate, c.rate) << c.date;
    }
}

TEST_F(GstRateTest, ARecordWithBothDaysBlankMatchesEveryDate) {
    OpenRates(Period("7", "        ") + Period("10", "20000101"));
    GetGstRate("19000101");
    EXPECT_DOUBLE_EQ(GstRate, 0.07);
}

TEST_F(GstRateTest, NoRateForAGstFreeDocumentOrWithoutPeriods) {
    OpenRates(Period("10", "20000101"));
    core::GstFree = 1;
    GstRate = 9.0;
    GetGstRate("20240101");
    EXPECT_EQ(GstRate, 0.0);
    core::GstFree = 0;
    core::CloseFile(core::kGstRateFile);

    OpenRates("");
    GstRate = 9.0;
    GetGstRate("20240101");
    EXPECT_EQ(GstRate, 0.0);
}

TEST_F(GstRateTest, APeriodAddedWhileTheFileIsOpenIsSeen) {
    OpenRates(Period("10", "20000101", "20091231"));
    GetGstRate("20240101");
    EXPECT_EQ(GstRate, 0.0);
    {
        // The stream has its own block because its destructor writes the record out, which must
        // happen before the next look-up.
        std::ofstream supervisor(folder.path() / "gst.dat", std::ios::binary | std::ios::app);
        supervisor << Period("12", "20100101");
    }
    GetGstRate("20240101");
    EXPECT_DOUBLE_EQ(GstRate, 0.12);
}

TEST_F(GstRateTest, ARunHoldsThePeriodsAsTheyStoodAtItsStart) {
    OpenRates(Period("10", "20000101", "20091231"));
    {
        core::GstRatesHeld run;
        {
            // The nested hold ends before the look-ups, which shows that the outer one keeps the
            // periods from its own start: 2024 stays without a rate until run is gone.
            core::GstRatesHeld nested;
            std::ofstream supervisor(folder.path() / "gst.dat", std::ios::binary | std::ios::app);
            supervisor << Period("12", "20100101");
        }
        GetGstRate("20050101");
        EXPECT_DOUBLE_EQ(GstRate, 0.1);
        GetGstRate("20240101");
        EXPECT_EQ(GstRate, 0.0) << "a period added during the run is not seen by it";
        core::GstFree = 1;
        GetGstRate("20050101");
        EXPECT_EQ(GstRate, 0.0) << "a GST-free document still has no rate";
        core::GstFree = 0;
    }
    GetGstRate("20240101");
    EXPECT_DOUBLE_EQ(GstRate, 0.12);
}

TEST_F(GstRateTest, TheImportLookUpOpensAndClosesTheFileAndIgnoresGstFree) {
    folder.writeFile("gst.dat", Period("10", "20000101"));
    core::GstFree = 1;
    // The file has only been written, not opened, so this look-up has to open gst.dat itself.
    core::GetGstRateFile("20240101");
    EXPECT_DOUBLE_EQ(GstRate, 0.1);
    EXPECT_FALSE(core::IsFileOpen(core::kGstRateFile));
}

} // namespace
