/*
 * Asks where a job goes and points the printer there. ShowPrintDialog builds an offer from the
 * last accepted choice, the printer's own Copies and a proposed PDF path, has it answered by the
 * hook or the dialog, and turns the answer into a device. The hook and the last choice live for
 * the whole run as function statics; the folder of the last PDF is a user setting instead, updated
 * by a callback given to the PDF device rather than when the dialog closes.
 */
#include "print_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QSpinBox>
#include <QStandardPaths>

#include "devices.h"
#include "email_device.h"
#include "pdf_folder.h"
#include "platform/ui/app.h"
#include "platform/ui/text_codec.h"
#include "platform/ui/user_settings.h"

namespace print {
namespace {

PrintDialogHook& Hook() {
    static PrintDialogHook hook;
    return hook;
}

PrintChoice& LastChoice() {
    static PrintChoice choice;
    return choice;
}

constexpr int kMostCopies = 999;
constexpr std::string_view kPdfFolderSetting = "LastPdfFolder";

// The dialog itself: one list of destinations and the number of copies.
std::optional<PrintChoice> AskUser(const PrintChoice& offered) {
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle("Print");
    auto* destinations = new QComboBox(&dialog);
    for (const std::string& name : SystemPrinterNames())
        destinations->addItem(ui::FromAnsi(name),
                              QVariant::fromValue(static_cast<int>(Destination::SystemPrinter)));
    destinations->addItem("PDF file", QVariant::fromValue(static_cast<int>(Destination::PdfFile)));
    destinations->addItem("PDF e-mail", QVariant::fromValue(static_cast<int>(Destination::Email)));
    // Printers are looked up by name, since they share one data value; the two fixed destinations
    // are found by that value.
    int current = offered.destination == Destination::SystemPrinter
                      ? destinations->findText(ui::FromAnsi(
                            offered.printerName.empty() ? DefaultSystemPrinterName() : offered.printerName))
                      : destinations->findData(static_cast<int>(offered.destination));
    // Both lookups give -1 for no match, such as a printer removed since; the first entry is then
    // selected.
    destinations->setCurrentIndex(std::max(0, current));
    auto* copies = new QSpinBox(&dialog);
    copies->setRange(1, kMostCopies);
    copies->setValue(std::clamp(offered.copies, 1, kMostCopies));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QFormLayout(&dialog);
    layout->addRow("&Printer:", destinations);
    layout->addRow("Number of &copies:", copies);
    layout->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;

    PrintChoice choice;
    choice.destination = static_cast<Destination>(destinations->currentData().toInt());
    choice.copies = copies->value();
    if (choice.destination == Destination::SystemPrinter)
        choice.printerName = ui::ToAnsi(destinations->currentText());
    if (choice.destination == Destination::PdfFile) {
        const QString path = QFileDialog::getSaveFileName(&dialog, "Print to PDF file",
                                                          QString::fromStdString(offered.pdfPath), "PDF (*.pdf)");
        // Cancel in the file dialog cancels the whole print, not just the choice of a file.
        if (path.isEmpty()) return std::nullopt;
        choice.pdfPath = path.toStdString();
    }
    return choice;
}

std::shared_ptr<Device> DeviceFor(const PrintChoice& choice) {
    // AskUser leaves this empty; a device set by a hook takes precedence over the destination.
    if (choice.device) return choice.device;
    switch (choice.destination) {
    case Destination::PdfFile:
        // Only a folder a PDF was written into is where the next PDF file dialog starts.
        return MakePdfFileDevice(choice.pdfPath, [](const std::string& path) { RememberPdfFolder(path); });
    case Destination::Email:
        return MakeEmailDevice(CurrentEmailSettings());
    case Destination::SystemPrinter:
        break;
    }
    return MakeSystemPrinterDevice(choice.printerName);
}

} // namespace

std::string PdfStartFolder() {
    const QString last = QString::fromStdString(ui::UserSetting(kPdfFolderSetting));
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last.toStdString();
    // The documents folder is named even where it was never made; a dialog given a folder that
    // does not exist would propose its name as the file's.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents.toStdString();
    return QDir::homePath().toStdString();
}

void RememberPdfFolder(std::string_view pdfPath) {
    const QString path = QString::fromUtf8(pdfPath.data(), static_cast<qsizetype>(pdfPath.size()));
    // The path is made absolute so that the setting still holds when a later run starts in another
    // working directory.
    ui::SetUserSetting(kPdfFolderSetting, QFileInfo(path).absolutePath().toStdString());
}

void SetPrintDialogHook(PrintDialogHook hook) {
    Hook() = std::move(hook);
}

bool ShowPrintDialog(Printer& printer, std::string_view pdfName) {
    PrintChoice offered = LastChoice();
    // Without this, a hook that hands the offer back unchanged would reuse the device of the
    // previous choice.
    offered.device.reset();
    offered.copies = printer.Copies;
    offered.pdfPath = QDir(QString::fromStdString(PdfStartFolder()))
                          .filePath(QString::fromUtf8(pdfName.data(), static_cast<qsizetype>(pdfName.size())))
                          .toStdString();
    ui::BeforeUserActs();
    const std::optional<PrintChoice> choice = Hook() ? Hook()(offered) : AskUser(offered);
    // A count below 1 can come from a hook, the spin box starting at 1; it is treated as Cancel.
    if (!choice || choice->copies < 1) return false;
    // SetDevice ends an open job on the old device and may throw. Coming first, it leaves Copies
    // and the last choice as they were in that case.
    printer.SetDevice(DeviceFor(*choice));
    printer.Copies = choice->copies;
    LastChoice() = *choice;
    return true;
}

} // namespace print
