#pragma once
// The print dialog: where a job goes (a printer of the system, a PDF file or the PDF e-mail
// device) and how many copies. Tests answer it through a hook instead of showing it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "printer.h"

namespace print {

enum class Destination { SystemPrinter, PdfFile, Email };

struct PrintChoice {
    Destination destination = Destination::SystemPrinter;
    std::string printerName; // SystemPrinter; "" is the default printer
    std::string pdfPath;     // PdfFile; as offered, the file the PDF file dialog proposes
    int copies = 1;
    // When set, the printer draws on this device instead of the destination's (tests).
    std::shared_ptr<Device> device;
};

// Answers the dialog: the choice made from the one offered, or nothing for Cancel.
using PrintDialogHook = std::function<std::optional<PrintChoice>(const PrintChoice& offered)>;
void SetPrintDialogHook(PrintDialogHook hook);

// Shows the dialog, offering the last choice and the printer's Copies. OK points the printer at
// the chosen destination (the e-mail device with CurrentEmailSettings()), sets its Copies and
// returns true; Cancel returns false and changes nothing. `pdfName` ("invoice10485.pdf") is the
// name the PDF file dialog proposes, in the folder PdfStartFolder gives.
bool ShowPrintDialog(Printer& printer, std::string_view pdfName = "document.pdf");

} // namespace print
