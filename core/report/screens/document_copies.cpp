#include "document_copies.h"

#include <cctype>
#include <string>

#include "core/report/report_state.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"

namespace core {
namespace {

std::string PrinterProblem(std::string_view document, const std::string& cause) {
    std::string text = "Printer Problem";
    if (!document.empty() || !cause.empty()) text += "\n\n";
    if (!document.empty()) text += std::string(document) + (cause.empty() ? "" : ": ");
    return text + cause;
}

// The file a PDF of `document` ("Invoice 00010485") is proposed as: "invoice10485.pdf".
std::string PdfFileName(std::string_view document) {
    std::string name;
    bool inNumber = false;
    for (char c : document) {
        if (c == ' ') continue;
        const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
        // The number's leading zeros go.
        if (digit && !inNumber && c == '0') continue;
        inNumber = inNumber || digit;
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return (name.empty() ? "document" : name) + ".pdf";
}

} // namespace

CopiesOutcome PrintDocumentCopies(int ask, const std::function<void()>& drawCopy, std::string_view document) {
    print::Printer& printer = print::ThePrinter();
    if (ask != 0) {
        bool chosen = false;
        try {
            chosen = print::ShowPrintDialog(printer, PdfFileName(document));
        } catch (const print::PrinterError&) {
            chosen = false;
        }
        if (!chosen) {
            core::MsgBox("Printer Problem");
            // Tells a run of documents to stop, where a printer failure lets it go on.
            PrintCancelled = 1;
            return CopiesOutcome::Cancelled;
        }
        Copies = printer.Copies;
    }
    PrintCancelled = 0;
    Busy = 1;
    CopiesOutcome outcome = CopiesOutcome::Printed;
    std::string cause;
    try {
        for (int copy = 1; copy <= Copies; ++copy) {
            CurrentPage = 1;
            drawCopy();
            printer.EndDoc();
        }
    } catch (const print::PrinterError& error) {
        // The printer layer dropped the job; copies already ended stay printed.
        outcome = CopiesOutcome::Failed;
        cause = error.what();
    }
    Busy = 0;
    PrintCancelled = 0;
    if (outcome == CopiesOutcome::Failed) core::MsgBox(PrinterProblem(document, cause));
    return outcome;
}

} // namespace core
