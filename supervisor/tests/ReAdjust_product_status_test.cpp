// The re-adjust screen's product status rebuild over the product typed.
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/table_access.h"
#include "core/tests/catalogue_tables.h"
#include "core/update_lock.h"
#include "platform/ui/app.h"
#include "platform/ui/testing/ui_driver.h"
#include "records/customer.h"
#include "records/invoice.h"
#include "records/invprod.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/quote.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/supplier.h"
#include "supervisor/product_status.h"
#include "supervisor/screens/ReAdjust.h"
#include "supervisor/tests/product_status_fixture.h"
#include "supervisor/tests/run_fixture.h"

namespace {

using namespace supervisor_tests;

// The product code is typed in lower case, and the look-up runs once the focus leaves its box for
// Text1(2), so Label1(8) is right only after that move.
TEST_F(ProductStatusTest, TheScreenRunsTheTypedProduct) {
    MakeTables();
    Make(records::Customer, {});
    Make(records::Supplier, {});
    ui::testing::UiDriver ui;
    supervisor::ReAdjust f;
    ui.Open(f);
    ui.Type(f.Text1(0), "fr100");
    ui.Focus(f.Text1(2));
    EXPECT_EQ(f.Label1(8).Caption(), core::PadRight("Oak frame 20mm", 32));
    ui.Type(f.Text1(2), "10");
    ui.Click(f.Option1(3));
    // Both boxes are queued before the click that raises them, the vbYes being the answer that
    // lets the run go on. VerifyAllShown then proves that neither was left unshown.
    ui.ExpectMsgBox("Proceed to Re-Adjust Product Status File?", ui::vbYes);
    ui.ExpectMsgBox("Operation Complete!");
    ui.Click(f.Command4);
    ui.VerifyAllShown();
    // The pointer has to be back at its default once the run is over.
    EXPECT_EQ(ui::MousePointer(), ui::vbDefault);
    // The code comes back in capitals and padded to ten, five letters and five blanks, with the
    // name filled up to 32 after it.
    EXPECT_EQ(f.Label1(0).Caption(), "FR100     " + core::PadRight("Oak frame 20mm", 32));
    const V stored = StoredRecords("prodmore");
    EXPECT_EQ(Counters(stored[0]), CountersOf({5, 0, 8, 3, 4}));
    EXPECT_EQ(stored.size(), 2u); // GL200 was not chosen
    f.Unload();
}

} // namespace
