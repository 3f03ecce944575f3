/*
 * Checks what saving and deleting purchase orders does to the stored tables, above all to the
 * ONORDER figures of products and suppliers. Each test runs several saves in a row, so an expected
 * figure builds on the steps before it and moving a step changes the later ones. Changes from
 * another desk are written through a separate handle between the steps, and results are read back
 * from disk.
 */
#include "main/purchasing/order_save.h"

#include <gtest/gtest.h>

#include <vector>

#include "order_fixture.h"
#include "testing/answers.h"

namespace {

using namespace purchasing_tests;
using testing_support::Record;

class PurchaseOrders : public PurchaseOrderTest {};

TEST_F(PurchaseOrders, SavesAndDeletesMoveOnlyWhatIsOpen) {
    OpenTables();
    // The counter's next number is already an order: it is passed over.
    Make(records::Sorder,
         {Record(records::Sorder,
                 {{"ORDERNUM", "00000105"}, {"SUPPCODE", "000002"}, {"FINDATE", "20261201"}})});
    // Making the table again replaced the one OpenTables had opened, so it has to be opened once
    // more.
    core::OpenTable("Sorder", 4, "ORDERNUM", 4);
    purchasing::OrderResult saved = purchasing::SavePurchaseOrder(NewOrder({}, {}));
    EXPECT_EQ(saved.number, "00000106");
    // Index 1, because the order planted above is row 0. The finish date is the order's document
    // date.
    EXPECT_EQ(Field(records::Sorder, 1, "FINDATE"), "20261214") << "an order without lines is complete";
    EXPECT_EQ(Field(records::Supplier, 0, "ONORDER"), "      0.00");

    // A returned line of -2 lowers the stock on order; 10 taken back from 4.00 leaves 0.00.
    const std::string returned = purchasing::BuildOrderProductLine("MLD-BLK35", "Black 35mm", -2, 5.80, 0.58);
    saved = purchasing::SavePurchaseOrder(NewOrder({returned}, {}));
    EXPECT_EQ(saved.message, "Order Saved");
    // 4.00 - 2 = 2.00. The supplier's figure moves by -2 x 6.38 = -12.76 and is allowed to go
    // below zero.
    EXPECT_EQ(Field(records::Product, 0, "ONORDER"), "    2.00");
    saved = purchasing::SavePurchaseOrder(NewOrder({kBlack}, {kFreight}));
    // 2.00 + 10 = 12.00. The supplier now stands at -12.76 + 63.80 + 55.00 = 106.04.
    EXPECT_EQ(Field(records::Product, 0, "ONORDER"), "   12.00");
    // Another desk lowers the stock on order; this desk's received line stays when deleting.
    WriteAsAnotherDesk(records::Product, 1, {{"ONORDER", "    4.00"}});
    // Marks the freight line as received, which takes it out of what the delete may undo.
    WriteAsAnotherDesk(records::SordServ, 1, {{"DELIVDATE", "20261215"}, {"INVNUM", "INV-77  "}});
    const purchasing::OrderResult deleted =
        purchasing::DeletePurchaseOrder(saved.number, testing_support::Answering(core::vbYes));
    EXPECT_EQ(deleted.message, "Order Number 00000108 deleted!");
    // 4.00 - 10 would be -6.00, but stock on order stops at zero.
    EXPECT_EQ(Field(records::Product, 0, "ONORDER"), "    0.00");
    EXPECT_EQ(Field(records::SordServ, 0, "DELIVDATE"), "20261215");
    // The first byte of a dBASE record is its deletion mark: a space for a live record, an
    // asterisk for a deleted one.
    EXPECT_EQ(Stored(records::SordServ)[0][0], ' ') << "the received line is not deleted";
    // 106.04 less the 63.80 of the product line is 42.24. The 55.00 of received freight stays in
    // the figure.
    EXPECT_EQ(Field(records::Supplier, 0, "ONORDER"), "     42.24") << "only the open line is given back";
}

TEST_F(PurchaseOrders, AStoredOrderIsTakenBackFromItsOwnSupplierAndRefusedWhenChangedElsewhere) {
    OpenTables();
    const purchasing::OrderResult first = purchasing::SavePurchaseOrder(NewOrder({kBlack}, {}));
    ASSERT_EQ(first.number, "00000105");
    // 10 x (5.80 + 0.58), so the supplier's figure includes GST.
    EXPECT_EQ(Field(records::Supplier, 0, "ONORDER"), "     63.80");

    // Loaded, then moved to the other supplier: the first gives back, the second takes it on.
    purchasing::OrderEntry loaded = NewOrder({kBlack}, {});
    loaded.orderBox = first.number;
    // The lines as they were when loaded travel with the entry, so the save can tell whether the
    // stored ones have changed since.
    loaded.loadedProductLines = {kBlack};
    loaded.supplierCode = "000002";
    EXPECT_EQ(purchasing::SavePurchaseOrder(loaded).message, "Order Saved");
    EXPECT_EQ(Field(records::Supplier, 0, "ONORDER"), "      0.00");
    EXPECT_EQ(Field(records::Supplier, 1, "ONORDER"), "     63.80");
    // 4.00 + 10 from the first save. The second takes 10 off and puts 10 back, so the stock does
    // not count the order twice.
    EXPECT_EQ(Field(records::Product, 0, "ONORDER"), "   14.00");

    // Received at another desk after it was loaded: refused, nothing written.
    WriteAsAnotherDesk(records::SordProd, 2, {{"DELIVDATE", "20261215"}});
    const auto before = std::vector{Stored(records::Sorder), Stored(records::SordProd),
                                    Stored(records::Supplier), Stored(records::Product)};
    EXPECT_EQ(purchasing::SavePurchaseOrder(loaded).message,
              "Order has been changed by another user! Load it again.");
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the commas inside the braces.
    EXPECT_EQ((std::vector{Stored(records::Sorder), Stored(records::SordProd), Stored(records::Supplier),
                           Stored(records::Product)}),
              before);
    // A refused save must let go of the update lock too, or other desks would be kept waiting.
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
}

} // namespace
