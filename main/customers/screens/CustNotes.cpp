#include "CustNotes.h"

#include <QVBoxLayout>

#include "core/notes_files.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/update_lock.h"
#include "platform/ui/vb.h"

namespace customers {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

} // namespace

CustNotes::CustNotes() : ui::Form("CustNotes") {
    SetCaption("Customer Notes");
    auto* page = new QVBoxLayout(this);
    page->addWidget(Text1.widget(), 1);
    Command1.SetCaption("E&xit");
    // Esc closes the notes as every window closes, keeping what was typed as "E&xit" does.
    Command1.SetCancel(true);
    page->addWidget(Command1.widget(), 0, Qt::AlignRight);
    resize(560, 400);

    Command1.On().Click = [this](int) { Command1_Click(); };
}

void CustNotes::Form_Load() {
    key_ = core::NotesKey;
    if (core::SupplierNotes != 0) {
        SetCaption("Supplier Notes");
        key_ += "S";
    } else if (!key_.empty() && key_[0] == 'Q') {
        SetCaption("Quote " + key_.substr(1) + " Notes");
    } else if (!key_.empty() && key_[0] == 'V') {
        SetCaption("Invoice " + key_.substr(1) + " Notes");
    }
    std::string note = core::ReadNotesFile(key_);
    // The file ends with the line end written after the text; it is no line of the note.
    if (note.ends_with(kLineEnd)) note.resize(note.size() - kLineEnd.size());
    Text1.SetText(note);
    shown_ = Text1.Text();
}

void CustNotes::Form_Unload(int& Cancel) {
    const std::string text = Text1.Text();
    if (text == shown_) return;
    // The note written, or removed, as one update; a failure is told once the lock is let go.
    core::UpdateLockHold lock;
    if (text.empty()) {
        core::DeleteNotesFile(key_);
        return;
    }
    const bool written = core::WriteNotesFile(key_, text + std::string(kLineEnd));
    lock.Release();
    if (written) return;
    // The typed note stays on the screen unless the user gives it up.
    const std::string path = core::NotesFileName(key_);
    const int answer = core::MsgBox("The notes could not be saved to " +
                                        (path.empty() ? key_ + ".txt" : path) + "!  Close without saving?",
                                    ui::vbYesNo);
    if (answer != ui::vbYes) Cancel = 1;
}

void CustNotes::Command1_Click() {
    Unload();
}

} // namespace customers
