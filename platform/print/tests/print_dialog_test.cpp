// The print dialog's seam: a hook answers it with a destination and copies, or Cancel.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "platform/print/email_device.h"
#include "platform/print/print_dialog.h"
#include "platform/print/recording.h"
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
    print::SetEmailSettings(print::LoadEmailSettings(folder.prefix()));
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

} // namespace
