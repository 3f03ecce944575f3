#pragma once
// The worksheet tables of worksheet_tables.h with what the screen tests add: golden files and
// "&Create Worksheet" printed to a PDF file.
#include <string>

#include <QProcess>
#include <QStringList>

#include "core/report/screens/Printing.h"
#include "main/worksheets/screens/WorkSheet.h"
#include "platform/print/devices.h"
#include "platform/print/print_dialog.h"
#include "platform/ui/testing/ui_driver.h"
#include "testing/golden.h"
#include "worksheet_tables.h"

namespace worksheet_tests {

// Compares `actual` with the golden file of that name in the tests' golden/ folder.
inline void ExpectGolden(const std::string& name, const std::string& actual) {
    testing_support::ExpectGoldenFile(WORKSHEET_GOLDEN_DIR + name, actual);
}

// "&Create Worksheet" printed on a PDF file by the report printer, the marking declined: the
// pages as pdftotext reads them.
inline QStringList PrintRunToPdf(ui::testing::UiDriver& ui, worksheets::WorkSheet& f, const std::string& pdf) {
    ui.ExpectModal("Printing", [&](ui::Form& form) { ui.Click(static_cast<core::Printing&>(form).Command1); });
    ui.ExpectPrintDialog([&](const print::PrintChoice& offered) -> std::optional<print::PrintChoice> {
        print::PrintChoice choice = offered;
        choice.device = print::MakePdfFileDevice(pdf);
        return choice;
    });
    ui.ExpectMsgBox("Mark Jobs with Next Available Worksheet Number?", ui::vbNo);
    ui.Click(f.Command2);
    QProcess process;
    process.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    EXPECT_TRUE(process.waitForFinished(30000));
    return QString::fromUtf8(process.readAllStandardOutput()).split('\f', Qt::SkipEmptyParts);
}

} // namespace worksheet_tests
