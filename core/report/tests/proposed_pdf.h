#pragma once
// The PDF file the report printer proposes for the report a screen sends to it.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/report/screens/Printing.h"
#include "platform/print/print_dialog.h"
#include "platform/ui/testing/ui_driver.h"

namespace report_tests {

// Runs `showPrinter` (a click that opens the report printer), starts the printer there and
// cancels its print dialog: the name of the file the dialog proposed.
inline std::string ProposedPdfName(ui::testing::UiDriver& ui, const std::function<void()>& showPrinter) {
    std::string offered;
    ui.ExpectModal("Printing", [&ui](ui::Form& printer) {
        ui.Click(static_cast<core::Printing&>(printer).Command1);
        printer.Unload();
    });
    ui.ExpectPrintDialog([&offered](const print::PrintChoice& choice) {
        offered = std::filesystem::path(choice.pdfPath).filename().string();
        return std::optional<print::PrintChoice>();
    });
    showPrinter();
    ui.VerifyAllShown();
    return offered;
}

} // namespace report_tests
