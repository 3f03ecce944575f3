#pragma once
// The run state the demo saves set up for themselves, put back when they are done.
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "core/answers.h"
#include "core/configuration.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/table_access.h"
#include "main/jobs/task_state.h"
#include "platform/table/table.h"

namespace tools {

// What the demo's message answer knows: where the first message goes, and whether the job save's
// "Job n Saved!" is expected.
struct DemoMessages {
    std::string* shown = nullptr;
    bool jobSavedExpected = false;
};
inline DemoMessages demoMessages;

// Nobody is there to answer: the job save's own notice is taken as read, and any other message
// means the demo data is wrong. It lands in `shown` for the error, and the save under way is given
// up, as no answer would be right.
inline int AnswerDemoMessage(std::string_view prompt, int, std::string_view) {
    const bool jobSaved = prompt.starts_with("Job ") && prompt.size() > 7 && prompt.ends_with(" Saved!");
    if (demoMessages.jobSavedExpected && jobSaved) return core::vbOK;
    if (demoMessages.shown && demoMessages.shown->empty()) *demoMessages.shown = prompt;
    throw core::UnansweredQuestion(prompt);
}

// A demo document asks nothing it wants Yes to: No to every question.
inline core::Answers NoToEveryQuestion() {
    core::Answers answers;
    answers.ask = [](const std::string&, int) { return core::vbNo; };
    return answers;
}

// Puts back the run state the saves use, so that the caller's process goes on as before.
class RunStateKept {
  public:
    RunStateKept()
        : texts_{core::DataFolder,       core::Today,        core::UserId,
                 core::DocumentDate,     core::FinYearStart, core::PrevFinYearStart,
                 core::EarliestOpenDate, core::MasterRecord, core::ConfigRecord1,
                 core::ConfigRecord2,    core::FormulaRecord},
          numbers_{core::UserLevel, core::PriceLevel, core::GstFree, core::DocumentKind,
                   core::InvoiceCheckState},
          months_{core::TodayMonthIndex, core::FirstOpenMonth}, program_(core::RunningProgram),
          codeBase_(core::CodeBaseHandle), seams_(core::CurrentScreenSeams()), messages_(demoMessages) {}
    ~RunStateKept() {
        core::CloseAllTables();
        core::CloseAllFiles();
        if (core::CodeBaseHandle != codeBase_) table::code4initUndo(core::CodeBaseHandle);
        core::CodeBaseHandle = codeBase_;
        std::string* texts[] = {&core::DataFolder,       &core::Today,        &core::UserId,
                                &core::DocumentDate,     &core::FinYearStart, &core::PrevFinYearStart,
                                &core::EarliestOpenDate, &core::MasterRecord, &core::ConfigRecord1,
                                &core::ConfigRecord2,    &core::FormulaRecord};
        for (size_t i = 0; i < std::size(texts); ++i)
            *texts[i] = texts_[i];
        int* numbers[] = {&core::UserLevel, &core::PriceLevel, &core::GstFree, &core::DocumentKind,
                          &core::InvoiceCheckState};
        for (size_t i = 0; i < std::size(numbers); ++i)
            *numbers[i] = numbers_[i];
        core::TodayMonthIndex = months_[0];
        core::FirstOpenMonth = months_[1];
        core::RunningProgram = program_;
        core::ProductLines.assign(core::kProductLinePlaces, "");
        core::ServiceLines.assign(core::kServiceLinePlaces, "");
        jobs::ClearJobCharges();
        core::SetScreenSeams(seams_);
        demoMessages = messages_;
    }
    RunStateKept(const RunStateKept&) = delete;
    RunStateKept& operator=(const RunStateKept&) = delete;

  private:
    std::string texts_[11];
    int numbers_[5];
    std::int32_t months_[2];
    core::ProgramKind program_;
    table::Code4* codeBase_;
    core::ScreenSeams seams_;
    DemoMessages messages_;
};

// Signs the demo's manager in on the data folder at `prefix` in December 2026 (financial year from
// July 2026) with the folder's configuration records, as sign-in reads them. Nobody is there to answer: the first message a save
// shows lands in `shown`, which means the demo data is wrong, and throws core::UnansweredQuestion.
inline void StartDemoSaves(const std::string& prefix, std::string& shown) {
    demoMessages = {&shown, false};
    core::ScreenSeams seams = core::CurrentScreenSeams();
    seams.msgBox = AnswerDemoMessage;
    core::SetScreenSeams(seams);
    // The saves are the main program's, in its table slots.
    core::RunningProgram = core::ProgramKind::Main;
    core::DataFolder = prefix;
    core::CodeBaseHandle = table::code4initVB();
    core::UserId = "AD";
    core::UserLevel = 1;
    core::FinYearStart = "20260701";
    core::PrevFinYearStart = "20250701";
    core::EarliestOpenDate = core::PrevFinYearStart;
    core::TodayMonthIndex = 2026 * 12 + 12;
    core::FirstOpenMonth = 2026 * 12 + 7;
    core::ConfigRecord1 = core::ReadConfigRecord(1).value_or(std::string(core::kConfigRecordLength, ' '));
    core::ConfigRecord2 = core::ReadConfigRecord(2).value_or(std::string(core::kConfigRecordLength, ' '));
}

} // namespace tools
