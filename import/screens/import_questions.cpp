#include "import_questions.h"

#include "core/screen_seams.h"
#include "platform/ui/vb.h"

namespace data_import {
namespace {

// Asked once the run has begun under the hourglass: the arrow while the question is open.
int AskWithArrow(const ImportQuestion& question) {
    core::SetMousePointer(ui::vbDefault);
    struct Hourglass {
        ~Hourglass() { core::SetMousePointer(ui::vbHourglass); }
    } hourglassAfter;
    return core::MsgBox(question.text, question.buttons);
}

} // namespace

EarlierRunChoice AskWithMessageBox(const std::string& name, const EarlierRun& earlier) {
    return EarlierRunChoiceOf(earlier, AskWithArrow(EarlierRunQuestion(name, earlier)));
}

bool AskToWaitWithMessageBox(const RunningImport& other) {
    return AskWithArrow(RunningImportQuestion(other)) == ui::vbYes;
}

} // namespace data_import
