#pragma once
// A data folder for the job report screens: tables made from their records/ layouts with the
// catalogue's tags, gst.dat at 10 percent open as at start-up, user AD, and the run state the
// screens share put back after each test.
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/gst_rates.h"
#include "core/numbered_files.h"
#include "core/report/report_files.h"
#include "core/report/report_state.h"
#include "core/run_state.h"
#include "core/tests/catalogue_tables.h"
#include "core/tests/data_folder_fixture.h"
#include "testing/fixture_tables.h"

namespace worksheets_tests {

using Fields = std::vector<std::pair<std::string, std::string>>;

class ReportScreenTest : public core_tests::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        core::SetClockForTesting("20250310");
        core::Today = "20250310";
        core::UserId = "AD";
        core::UserLevel = 1;
        core::ConfigRecord1 = std::string(256, ' ');
        folder.writeFile("gst.dat", std::string("10  20000701") + std::string(8, ' '));
        core::OpenDataFile("gst.dat", core::kGstRateFile, 20);
        ResetSharedState();
    }
    void TearDown() override {
        ResetSharedState();
        core::SetClockForTesting("");
        core::ConfigRecord1.clear();
        core::UserId.clear();
        core::UserLevel = 0;
        DataFolderTest::TearDown();
    }
    static void ResetSharedState() {
        core::Busy = 0;
        core::ReportNumber = 0;
        core::CustSrchCaller = 0;
        core::MasterRecord.clear();
        core::WorkRecord.clear();
        core::NotesKey.clear();
        core::PeriodFrom.clear();
        core::PeriodTo.clear();
    }

    void Make(const records::Layout& layout, const std::vector<std::string>& rows = {}) {
        core_tests::MakeCatalogueTable(folder.prefix(), layout, rows);
    }

    // The lines of a file (CR LF ended) of the data folder, or of report n of the user.
    static std::vector<std::string> LinesOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<std::string> lines;
        std::string all = text.str();
        for (size_t start = 0; start < all.size();) {
            size_t end = all.find("\r\n", start);
            if (end == std::string::npos) end = all.size();
            lines.push_back(all.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }
    static std::vector<std::string> Report(int n) { return LinesOf(core::ReportFileName(n)); }

    // While it lives, no file of this process grows past `bytes`: a write beyond fails, as on a
    // full disk.
    class FileSizeLimit {
      public:
        explicit FileSizeLimit(rlim_t bytes) : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
            ::getrlimit(RLIMIT_FSIZE, &old_);
            const rlimit small{bytes, old_.rlim_max};
            ::setrlimit(RLIMIT_FSIZE, &small);
        }
        ~FileSizeLimit() {
            ::setrlimit(RLIMIT_FSIZE, &old_);
            std::signal(SIGXFSZ, handler_);
        }
        FileSizeLimit(const FileSizeLimit&) = delete;
        FileSizeLimit& operator=(const FileSizeLimit&) = delete;

      private:
        rlimit old_{};
        void (*handler_)(int);
    };
};

} // namespace worksheets_tests
