// The print dialog's seam: a hook answers it with a destination and copies, or Cancel.
#include <gtest/gtest.h>

#include "platform/print/print_dialog.h"
#include "platform/print/recording.h"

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

} // namespace
