// The print dialog's seam: a hook answers it with a destination and copies, or Cancel.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "platform/print/email_device.h"
#include "platform/print/pdf_folder.h"
#include "platform/print/print_dialog.h"
#include "platform/print/recording.h"
#include "platform/ui/user_settings.h"
#include "testing/temp_data_folder.h"

namespace {

struct PrintDialog : ::testing::Test {
    void TearDown() override { print::SetPrintDialogHook({}); }
};

TEST_F(PrintDialog, CancelLeavesThePrinterAsItWas) {
    auto before = std::make_shared<print::RecordingDevice>();
    print::Printer printer(before);
    printer.Copies = 2;
    int offeredCopies = 0;
    print::SetPrintDialogHook([&](const print::PrintChoice& offered) -> std::optional<print::PrintChoice> {
        offeredCopies = offered.copies;
        return std::nullopt;
    });
    EXPECT_FALSE(print::ShowPrintDialog(printer));
    EXPECT_EQ(offeredCopies, 2);
    EXPECT_EQ(printer.Copies, 2);
    EXPECT_EQ(printer.CurrentDevice(), before);
}

TEST_F(PrintDialog, TheChoiceSetsTheDeviceAndTheCopies) {
    print::Printer printer;
    auto chosen = std::make_shared<print::RecordingDevice>();
    print::SetPrintDialogHook([&](const print::PrintChoice& offered) -> std::optional<print::PrintChoice> {
        print::PrintChoice choice = offered;
        choice.copies = 3;
        choice.device = chosen;
        return choice;
    });
    ASSERT_TRUE(print::ShowPrintDialog(printer));
    EXPECT_EQ(printer.Copies, 3);
    EXPECT_EQ(printer.CurrentDevice(), chosen);

    // The e-mail device is one of the destinations.
    print::SetPrintDialogHook([&](const print::PrintChoice& offered) -> std::optional<print::PrintChoice> {
        EXPECT_EQ(offered.copies, 3);
        print::PrintChoice choice;
        choice.destination = print::Destination::Email;
        return choice;
    });
    ASSERT_TRUE(print::ShowPrintDialog(printer));
    EXPECT_EQ(printer.Copies, 1);
    EXPECT_EQ(std::dynamic_pointer_cast<print::RecordingDevice>(printer.CurrentDevice())->calls().size(), 0u);
}

// Answers the real dialog once it is up: picks the destination and copies, then OK or Cancel.
void AnswerDialog(const QString& destination, int copies, bool ok) {
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* destinations = dialog->findChild<QComboBox*>();
        const int index = destinations->findText(destination);
        ASSERT_GE(index, 0) << destination.toStdString();
        destinations->setCurrentIndex(index);
        dialog->findChild<QSpinBox*>()->setValue(copies);
        ok ? dialog->accept() : dialog->reject();
    });
}

TEST_F(PrintDialog, TheDialogOffersThePdfEmailDevice) {
    testing_support::TempDataFolder folder;
    print::SetEmailSettings(print::LoadEmailSettings(folder.prefix(), ""));
    print::Printer printer;
    auto before = printer.CurrentDevice();
    AnswerDialog("PDF e-mail", 2, false);
    EXPECT_FALSE(print::ShowPrintDialog(printer));
    EXPECT_EQ(printer.CurrentDevice(), before);

    AnswerDialog("PDF e-mail", 2, true);
    ASSERT_TRUE(print::ShowPrintDialog(printer));
    EXPECT_EQ(printer.Copies, 2);
    printer.Print("#_ email jo@example.com _#\r\n#_ emailAttachmentName Q1.pdf _#");
    printer.NewPage();
    printer.Print("QUOTE");
    printer.EndDoc();
    EXPECT_EQ(QDir(QString::fromStdString((folder.path() / "outbox").string())).entryList({"*Q1.eml"}).size(),
              1);
    print::SetEmailSettings({});
}

// The PDF file dialog, answered once it is up: where it starts, then the file chosen (or Cancel).
void AnswerPdfDialog(QString& startedIn, const QString& file) {
    AnswerDialog("PDF file", 1, true);
    // The file dialog comes up once the print dialog has gone: looked for until it is there.
    auto* poll = new QTimer;
    poll->setInterval(10);
    auto started = std::make_shared<bool>(false);
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, &startedIn, file, started, tries] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog || !dialog->isVisible()) return;
        if (!*started) {
            *started = true;
            startedIn = dialog->directory().absolutePath();
        }
        if (file.isEmpty()) {
            poll->stop();
            poll->deleteLater();
            dialog->reject();
            return;
        }
        // The user goes to the file's folder and types its name into the name box (selectFile
        // leaves a name box that has the focus as it is), then OK once the dialog holds it.
        if (dialog->selectedFiles().value(0) != file && ++*tries < 200) {
            if (dialog->directory() != QDir(QFileInfo(file).absolutePath()))
                dialog->setDirectory(QFileInfo(file).absolutePath());
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(QFileInfo(file).fileName());
            return;
        }
        poll->stop();
        poll->deleteLater();
        // As OK with the name typed, without waiting for the dialog's listing of the folder.
        static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
    });
    poll->start();
}

// Accepts the PDF file dialog as it comes up: where it starts and the name its name box holds.
void AcceptPdfDialogAsProposed(QString& startedIn, QString& proposed) {
    AnswerDialog("PDF file", 1, true);
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, &startedIn, &proposed] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        startedIn = dialog->directory().absolutePath();
        if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) proposed = name->text();
        static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
    });
    poll->start();
}

// A user who has no documents folder: the PDF file dialog starts in the home folder, proposing
// the document's own file name, and OK writes that file there.
TEST_F(PrintDialog, WithoutADocumentsFolderThePdfDialogProposesTheDocumentAtHome) {
    testing_support::TempDataFolder home;
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QString homePath = QDir(QString::fromStdString(home.path().string())).absolutePath();
    qputenv("HOME", homePath.toUtf8());
    qputenv("XDG_CONFIG_HOME", (homePath + "/.config").toUtf8());
    ui::SetUserSetting("LastPdfFolder", "");
    ASSERT_FALSE(QFileInfo::exists(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    EXPECT_EQ(print::PdfStartFolder(), homePath.toStdString());

    print::Printer printer;
    QString startedIn, proposed;
    AcceptPdfDialogAsProposed(startedIn, proposed);
    ASSERT_TRUE(print::ShowPrintDialog(printer, "invoice10485.pdf"));
    EXPECT_EQ(startedIn, homePath);
    EXPECT_EQ(proposed, "invoice10485.pdf");
    printer.Print("Invoice");
    printer.EndDoc();
    EXPECT_TRUE(QFileInfo(homePath + "/invoice10485.pdf").isFile());
    EXPECT_FALSE(QFileInfo::exists(homePath + "/Documents"));

    ui::SetUserSetting("LastPdfFolder", "");
    qputenv("HOME", oldHome);
    oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);
}

// The PDF file dialog starts in the folder of the last PDF saved, kept as the user's setting,
// else (never saved, or that folder gone) in the user's documents folder.
TEST_F(PrintDialog, ThePdfFileDialogStartsWhereTheLastPdfWasSaved) {
    ui::SetUserSetting("LastPdfFolder", "");
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(documents);
    testing_support::TempDataFolder folder;
    const QString chosen = QString::fromStdString((folder.path() / "statements").string());
    QDir().mkpath(chosen);
    print::Printer printer;
    QString startedIn;

    AnswerPdfDialog(startedIn, chosen + "/march.pdf");
    ASSERT_TRUE(print::ShowPrintDialog(printer));
    EXPECT_EQ(startedIn, QDir(documents).absolutePath());
    EXPECT_EQ(print::PdfStartFolder(), documents.toStdString()) << "kept only once a PDF is written there";
    printer.Print("March");
    printer.EndDoc();
    ASSERT_TRUE(QFileInfo::exists(chosen + "/march.pdf"));
    EXPECT_EQ(print::PdfStartFolder(), chosen.toStdString());

    // The next time, and again after Cancel in the file dialog, it starts there.
    for (int time = 0; time < 2; ++time) {
        startedIn.clear();
        AnswerPdfDialog(startedIn, QString());
        EXPECT_FALSE(print::ShowPrintDialog(printer));
        EXPECT_EQ(startedIn, chosen);
    }
    EXPECT_EQ(ui::UserSetting("LastPdfFolder"), chosen.toStdString());

    // A PDF that could not be written (its folder gone meanwhile) leaves the folder as it was.
    print::SetPrintDialogHook([&folder](const print::PrintChoice&) -> std::optional<print::PrintChoice> {
        print::PrintChoice choice;
        choice.destination = print::Destination::PdfFile;
        choice.pdfPath = (folder.path() / "gone" / "april.pdf").string();
        return choice;
    });
    ASSERT_TRUE(print::ShowPrintDialog(printer));
    print::SetPrintDialogHook({});
    printer.Print("April");
    EXPECT_THROW(printer.EndDoc(), print::PrinterError);
    EXPECT_EQ(ui::UserSetting("LastPdfFolder"), chosen.toStdString());

    QDir(chosen).removeRecursively();
    EXPECT_EQ(print::PdfStartFolder(), documents.toStdString());
    ui::SetUserSetting("LastPdfFolder", "");
}

} // namespace
