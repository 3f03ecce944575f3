#pragma once
// The task screen as the job screen opens it: the costing tables, the Task table in slot 13, a
// temp task file holding the tasks given, TaskElem.dat with the default lines.
#include "costing_fixture.h"
#include "main/jobs/screens/Task.h"
#include "main/jobs/orientations.h"
#include "main/jobs/task_record.h"
#include "main/jobs/temp_task_file.h"
#include "platform/ui/testing/ui_driver.h"
#include "records/task_elements.h"

namespace jobs_tests {

class TaskScreenTest : public CostingTest {
  protected:
    void SetUp() override {
        CostingTest::SetUp();
        core::UserId = "AB";
        std::string lines;
        for (int k = 1; k <= 21; ++k)
            lines +=
                records::TaskElementLineText(k, records::kDefaultTaskElements[static_cast<size_t>(k - 1)]) +
                "\r\n";
        folder.writeFile("TaskElem.dat", lines);
        WriteFormulaFile();
        jobs::LoadOrientations();
        jobs::FreeText.clear();
        jobs::TaskBuffer.clear();
        jobs::StockJobFlag = 0;
        jobs::CustomerPriceLevel = 0;
    }
    void TearDown() override {
        jobs::TaskFileName.clear();
        jobs::TaskFormLoaded = 0;
        core::UserId.clear();
        CostingTest::TearDown();
    }

    // formula.cfg holding FormulaRecord, which the screen reads as it loads.
    void WriteFormulaFile() const { folder.writeFile("formula.cfg", core::FormulaRecord); }

    // The Task table of template tasks, open in slot 13 on its JOBNUM tag.
    void MakeTaskTable(const std::vector<std::string>& rows) {
        MakeIndexedTable(folder.prefix(), records::Task, rows);
        core::OpenTable("Task", 13, "JOBNUM", 13);
    }

    // A temp task file holding `tasks` as records 1, 2, 3 ...
    void MakeTaskFile(const std::vector<std::string>& tasks = {}) {
        ASSERT_TRUE(jobs::CreateTaskFile());
        for (const auto& t : tasks) {
            jobs::TaskBuffer = t;
            jobs::AppendTask();
        }
    }

    // Record k of the temp task file as it is on disk.
    std::string Record(long k) const {
        const std::string bytes =
            folder.readFile(std::filesystem::path(jobs::TaskFileName).filename().string());
        const auto start = static_cast<size_t>((k - 1) * 500);
        return start < bytes.size() ? bytes.substr(start, 500) : std::string();
    }
    long RecordCount() const {
        return static_cast<long>(
            folder.readFile(std::filesystem::path(jobs::TaskFileName).filename().string()).size() / 500);
    }

    // A task of the artwork `code` at the size given, with a description.
    static std::string TaskRecord(const std::string& description, int quantity = 1, int width = 500,
                                  int height = 400, const std::string& code = "ART") {
        jobs::TaskHeader h;
        h.taskNo = 1;
        h.description = description;
        h.groupEntry = "   1";
        h.framedSize = std::string(16, ' ');
        std::array<jobs::TaskComponent, 22> e{};
        for (auto& c : e)
            c.CompCode = std::string(9, ' ');
        e[1].CompCode = core::PadRight(code, 9);
        e[1].CompQty = static_cast<std::int16_t>(quantity);
        e[1].CompFlag = "N";
        e[1].CompTop = static_cast<std::int16_t>(width);
        e[1].CompSide = static_cast<std::int16_t>(height);
        return jobs::PackTaskRecord(h, e);
    }
};

} // namespace jobs_tests
