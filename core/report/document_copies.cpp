#include "document_copies.h"

#include "core/report/report_state.h"
#include "core/run_state.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "platform/ui/dialogs.h"

namespace core {

CopiesOutcome PrintDocumentCopies(int ask, const std::function<void()>& drawCopy) {
    print::Printer& printer = print::ThePrinter();
    if (ask != 0) {
        bool chosen = false;
        try {
            chosen = print::ShowPrintDialog(printer);
        } catch (const print::PrinterError&) {
            chosen = false;
        }
        if (!chosen) {
            ui::MsgBox("Printer Problem");
            // Tells a run of documents to stop, where a printer failure lets it go on.
            PrintCancelled = 1;
            return CopiesOutcome::Cancelled;
        }
        Copies = printer.Copies;
    }
    PrintCancelled = 0;
    Busy = 1;
    CopiesOutcome outcome = CopiesOutcome::Printed;
    try {
        for (int copy = 1; copy <= Copies; ++copy) {
            CurrentPage = 1;
            drawCopy();
            printer.EndDoc();
        }
    } catch (const print::PrinterError&) {
        // The printer layer dropped the job; copies already ended stay printed.
        outcome = CopiesOutcome::Failed;
    }
    Busy = 0;
    PrintCancelled = 0;
    PrintRequested = 0;
    if (outcome == CopiesOutcome::Failed) ui::MsgBox("Printer Problem");
    return outcome;
}

} // namespace core
