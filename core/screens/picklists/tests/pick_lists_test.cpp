/*
 * Checks the pick lists and their hot key against small tables built in the fixture's data folder.
 * SetUp writes the tables and their indexes; a test then opens the ones it needs in the slots the
 * pick lists read, and either calls a pick list directly or types into CustomerBoxForm. The table
 * slots, PickedText and ConfigRecord1 are shared by the whole program, so they are reopened or
 * reset before they are relied on. The last test follows a customer whose key changes on disk
 * while the screen is open.
 */
#include "core/screens/picklists/pick_lists.h"

#include <QApplication>

#include <cerrno>
#include <ctime>

#include "core/run_state.h"
#include "core/table_access.h"
#include "core/tests/data_folder_fixture.h"
#include "platform/table/change_record.h"
#include "platform/table/journal.h"
#include "platform/table/table.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "records/config1.h"
#include "testing/child_process.h"
#include "testing/fixture_tables.h"
#include "testing/foreign_write.h"

using testing_support::Record;

namespace {

// Only the positions the pick lists read.
const records::Layout kCustomer("customer", {{"CODE", 'C', 6}, {"SEARCHKEY", 'C', 10}, {"NAME", 'C', 32}});
// NAME is 30 wide here against the customer's 32, so the code at the end of a supplier's entry
// starts at 46 instead of 48.
const records::Layout kSupplier("Supplier", {{"CODE", 'C', 6}, {"SEARCHKEY", 'C', 10}, {"NAME", 'C', 30}});
// The field is spelt DESCRIPTIN while the tag SetUp builds over it is named DESCRIPTN; the tag's
// expression has to keep the field's spelling.
const records::Layout kProduct("Product", {{"GROUP", 'C', 4}, {"CODE", 'C', 9}, {"DESCRIPTIN", 'C', 32}});
const records::Layout kSpecInst("SpecInst", {{"CODE", 'C', 3}, {"DESCRIPTN", 'C', 54}, {"PRICE", 'C', 8}});

// The filter keeps deleted records out of the index, so a walk or a seek along the tag does not
// land on them.
table::TagInfo Tag(const std::string& name, const std::string& expression) {
    return {name, expression, ".NOT.DELETED()", 0, 0};
}

// The zero makes key order and number order agree: SMITH07 sorts before SMITH10, whereas SMITH7
// would come after it.
std::string SmithKey(int n) {
    return std::string("SMITH") + (n < 10 ? "0" : "") + std::to_string(n);
}

// The keys in the order a list must show them. Thirty is four more than there are hot key letters.
std::vector<std::string> SmithKeys() {
    std::vector<std::string> keys;
    for (int n = 1; n <= 30; ++n)
        keys.push_back(SmithKey(n));
    return keys;
}

// Fills with blanks as a table field does; a text longer than the width would be cut.
std::string Padded(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

// A screen with a customer box and its pick list, as the document screens use them.
class CustomerBoxForm : public ui::Form {
  public:
    CustomerBoxForm() : ui::Form("PickListCaller") {
        // Text1 has the focus while the user types, so the form needs KeyPreview to see the hot
        // keys first.
        KeyPreview = true;
        SetClientSize(6000, 6000);
        Text1.Move(120, 120, 2000, 300);
        List1.Move(120, 420, 5000, 1000);
        List1.SetVisible(false);
        Text1.On().Change = [this](int) {
            // State 3 marks a write by code, whether by Take or for a single match, and such a
            // write must not start a search.
            if (PickListState != 3) core::CustomerPickList(Text1.Text(), List1, 2, &Text1);
        };
        List1.On().Click = [this](int) { Take(List1.ListIndex()); };
    }

    void Form_KeyDown(int& KeyCode, int) override {
        // KeyCode is passed by reference so that a letter that picks an entry can be swallowed
        // before it reaches Text1.
        const int place = core::PickListHotKey(KeyCode, List1);
        if (place >= 0) Take(place);
    }

    ui::TextBox Text1{*this};
    ui::ListBox List1{*this};

  private:
    // Clicks and hot keys both end here; ListIndex is -1 when no line is chosen. State 3 is set
    // before SetText because the write raises Change at once, and is cleared after it because
    // later typing would not search while it stayed at 3.
    void Take(int place) {
        if (place < 0) return;
        PickListState = 3;
        Text1.SetText(List1.List(place).substr(0, 10));
        List1.SetVisible(false);
        PickListState = 0;
    }
};

// The customer, supplier, product and special-instruction tables open in the slots their
// callers use: customer and Supplier (each its own run) in slot 1, Product 2, SpecInst 14.
class PickListTest : public core_tests::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // Stored out of key order, and the lowest code is not the first search key.
        std::vector<std::string> customers = {
            Record(kCustomer, {{"CODE", "000900"}, {"SEARCHKEY", "BANKS"}, {"NAME", "Banks Framing"}}),
            Record(kCustomer, {{"CODE", "000800"}, {"SEARCHKEY", "ADAMS"}, {"NAME", "Adams Gallery"}}),
            Record(kCustomer, {{"CODE", "000700"}, {"SEARCHKEY", "BAKER"}, {"NAME", "BAKER PRINTS"}}),
            Record(kCustomer, {{"CODE", "000050"}, {"SEARCHKEY", "SMYTHE"}, {"NAME", "Smythe & Co"}}),
            // Windows-1252 bytes, as the tables hold them.
            Record(kCustomer, {{"CODE", "000950"},
                               {"SEARCHKEY", "\xC9"
                                             "COLE"},
                               {"NAME", "\xC9"
                                        "cole d'art"}}),
        };
        // Counting down stores the Smiths in reverse key order, so a list read in record order
        // would fail. SMITH07 gets the code 000107.
        for (int n = 30; n >= 1; --n)
            customers.push_back(Record(kCustomer, {{"CODE", "000" + std::to_string(100 + n)},
                                                   {"SEARCHKEY", SmithKey(n)},
                                                   {"NAME", "Smith Customer " + std::to_string(n)}}));
        Make(kCustomer, customers, {Tag("CODE", "CODE"), Tag("SEARCHKEY", "SEARCHKEY")});
        Make(kSupplier,
             {Record(kSupplier, {{"CODE", "000300"}, {"SEARCHKEY", "FRAMECO"}, {"NAME", "Frameco Supplies"}}),
              Record(kSupplier, {{"CODE", "000200"}, {"SEARCHKEY", "GLASSCO"}, {"NAME", "Glassco"}}),
              Record(kSupplier, {{"CODE", "000100"}, {"SEARCHKEY", "GLAZIER"}, {"NAME", "Glazier Bros"}})},
             {Tag("CODE", "CODE"), Tag("SEARCHKEY", "SEARCHKEY")});
        Make(kProduct,
             {Record(kProduct, {{"GROUP", "  10"}, {"CODE", "MAT02"}, {"DESCRIPTIN", "Mat board white"}}),
              Record(kProduct, {{"GROUP", "  10"}, {"CODE", "AB200"}, {"DESCRIPTIN", "Backing board"}}),
              Record(kProduct, {{"GROUP", "  20"}, {"CODE", "FRAME01"}, {"DESCRIPTIN", "Moulding oak 40mm"}}),
              Record(kProduct, {{"GROUP", "  10"}, {"CODE", "MAT01"}, {"DESCRIPTIN", "Mat board black"}}),
              Record(kProduct, {{"GROUP", "  10"}, {"CODE", "AB100"}, {"DESCRIPTIN", "Backing card"}})},
             {Tag("CODE", "CODE"), Tag("DESCRIPTN", "DESCRIPTIN")});
        Make(kSpecInst,
             {Record(kSpecInst, {{"CODE", "MAT"}, {"DESCRIPTN", "Mount board"}, {"PRICE", "   99.00"}}),
              Record(kSpecInst, {{"CODE", "AB1"}, {"DESCRIPTN", "Glass cut"}, {"PRICE", "    4.00"}}),
              Record(kSpecInst, {{"CODE", "CUT"}, {"DESCRIPTN", "Cut mat"}, {"PRICE", "   12.50"}}),
              Record(kSpecInst, {{"CODE", "AB2"}, {"DESCRIPTN", "Glass float"}, {"PRICE", "    6.00"}})},
             {Tag("CODE", "CODE")});

        // A blank record of full length gives Settings something to write into and leaves both
        // list settings blank for tests that do not call it.
        core::ConfigRecord1.assign(256, ' ');
        core::PickedText.clear();
    }

    // Writes the rows first and then builds the index over them in a session of its own. A failed
    // ASSERT here returns from Make only, so SetUp would still go on to the next table.
    void Make(const records::Layout& layout, const std::vector<std::string>& rows,
              const std::vector<table::TagInfo>& tags) {
        testing_support::MakeTable(folder.prefix(), layout, rows);
        table::Code4* cb = table::code4initVB();
        // With safety off, i4create may replace an index file that already exists.
        table::code4safety(cb, 0);
        table::Data4* d = table::d4open(cb, folder.prefix() + layout.name());
        ASSERT_NE(table::i4create(d, folder.prefix() + layout.name(), tags), nullptr) << layout.name();
        // Ends the session and closes its files, so the table is not still held open here when a
        // test opens it through core.
        table::code4initUndo(cb);
    }

    // The customer or supplier table as its callers open it.
    void OpenSearchKeyTable(const std::string& name) {
        core::OpenTable(name, 1, "CODE", 1);
        // OpenTable takes one tag, so the search key tag is looked up separately and put in the
        // slot the pick lists use. CODE stays the selected tag.
        core::TagHandles[21] = table::d4tag(core::DataHandles[1], "SEARCHKEY");
        ASSERT_FALSE(ended());
    }

    void OpenCodeTables() {
        core::OpenTable("Product", 2, "CODE", 2);
        // The table slot and the tag slot differ for this table: 14 and 11.
        core::OpenTable("SpecInst", 14, "CODE", 11);
        ASSERT_FALSE(ended());
    }

    // Each setting is one digit, the number of letters typed before a search starts: with '3',
    // "sm" leaves the list alone and "smi" fills it. A blank lets even an empty product box list
    // everything.
    void Settings(char customerListAfter, char productListAfter) {
        records::BusinessDetails.set(core::ConfigRecord1, "ProductListAfter", std::string(1, productListAfter));
        records::BusinessDetails.set(core::ConfigRecord1, "CustomerListAfter", std::string(1, customerListAfter));
    }

    // A document screen's customer box shown, its table open as such screens open it, and "ba"
    // typed into it: BAKER and BANKS listed.
    void TypeBa(ui::testing::UiDriver& ui, CustomerBoxForm& f) {
        // The table and the setting come before the typing, since the first letters already run
        // the search. '2' is the highest digit that still lets "ba" through.
        OpenSearchKeyTable("customer");
        Settings('2', ' ');
        ui.Open(f);
        ui.Type(f.Text1, "ba");
        ASSERT_TRUE(f.List1.Visible());
        ASSERT_EQ(f.List1.ListCount(), 2);
    }

    // The code of the first record along the order now selected on table slot 1.
    std::string FirstCodeInSelectedOrder() {
        table::Data4* d = core::DataHandles[1];
        EXPECT_EQ(table::d4top(d), 0);
        // Byte 0 of a record is its deletion mark, so CODE, the first field, starts at 1. The call
        // also moves the table to its top record.
        return core::GetRecord(1).substr(1, 6);
    }
};

// Chooses the function a case calls and also the tables opened for it.
enum class List { Customer, Supplier, Product, Service };

// The caller's controls: a list under the code box, and the price box of the task editor.
struct CallerControls {
    // Declared first because the controls are built on it: members are constructed in this order
    // and destroyed in the reverse one.
    ui::Form form{"PickListCaller"};
    ui::ListBox list{form};
    ui::TextBox box{form};
    ui::TextBox price{form};

    // What a previous search left: one entry, shown 1005 twips high.
    void LeftOver() {
        // Gives each case a known starting point. A search that does not run leaves LEFTOVER and
        // 1005, a height no filled list in the table of cases has, so an untouched list can be
        // told from a refilled one.
        list.Clear();
        list.AddItem("LEFTOVER");
        list.Move(0, 300, 3000, 1005);
        list.SetVisible(true);
        box.SetText("");
        price.SetText("");
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        // An entry is cut at its first blank, which works because no key here contains one.
        // LEFTOVER has no blank, so find returns npos and the whole text is kept.
        for (int i = 0; i < list.ListCount(); ++i)
            keys.push_back(list.List(i).substr(0, list.List(i).find(' ')));
        return keys;
    }
};

struct Case {
    const char* name;
    List which;
    std::string typed;
    char customerListAfter;
    char productListAfter;
    int caller;
    // 3 stands for a box being written by code, where the search must do nothing; 2, left by an
    // earlier single match, must not stop a new one.
    int stateBefore;
    // After the call:
    std::vector<std::string> keys;
    bool visible;
    // The expected heights are 200 plus 245 for each entry: 445 for one, 690 for two, 1425 for
    // five. Thirty entries give 5100, which is the height of twenty, so a long list stops growing
    // there.
    int height; // read only while visible
    std::string box;
    std::string price;
    // 2 when a single match was taken, even for a caller that gets nothing in its box; 0 when a
    // list is shown or nothing is found; an incoming 3 stays 3.
    int state;
    std::string pickedText;
    int productPicked;
};

TEST_F(PickListTest, SearchFillsWritesOrShowsTheListByMatchesAndCaller) {
    const std::vector<std::string> leftOver = {"LEFTOVER"};
    // PickedText keeps the blanks of the field, so the expected texts are padded to the widths in
    // the layouts, 32 and 54.
    const std::string frameText = Padded("Moulding oak 40mm", 32);
    const std::string cutText = Padded("Cut mat", 54);
    // PickedText is "before" on entry to every case. ProductPicked: what ProductPickList answers.
    // clang-format off
    const Case cases[] = {
        // name, list, typed, CustomerListAfter, ProductListAfter, caller, PickListState before;
        // keys, visible, height, box, price box, PickListState, PickedText, ProductPicked
        {"30 customers", List::Customer, "smi", '3', ' ', 2, 0,
         SmithKeys(), true, 5100, "", "", 0, "before", 0},
        {"customer text below the setting", List::Customer, "sm", '3', ' ', 2, 0,
         leftOver, true, 1005, "", "", 0, "before", 0},
        {"two customers", List::Customer, "ba", '2', ' ', 2, 0,
         {"BAKER", "BANKS"}, true, 690, "", "", 0, "before", 0},
        {"one customer on the invoice", List::Customer, " bak ", '3', ' ', 2, 0,
         {"BAKER"}, false, 0, "BAKER     ", "", 2, "before", 0},
        {"one customer on the customer screen", List::Customer, "bak", '3', ' ', 20, 0,
         {"BAKER"}, true, 445, "", "", 0, "before", 0},
        {"one customer, unknown caller", List::Customer, "bak", '3', ' ', 15, 0,
         {"BAKER"}, false, 0, "", "", 2, "before", 0},
        {"typed accented letter", List::Customer, "\xE9" "co", '3', ' ', 2, 0,
         {"\xC9" "COLE"}, false, 0, "\xC9" "COLE     ", "", 2, "before", 0},
        {"no customer", List::Customer, "bal", '3', ' ', 2, 0,
         {}, false, 0, "", "", 0, "before", 0},
        // The search key followed by the first letter of the name: no key begins with it.
        {"text longer than the key", List::Customer, "baker     b", '3', ' ', 2, 0,
         {}, false, 0, "", "", 0, "before", 0},
        {"customer box written by the program", List::Customer, "bak", '3', ' ', 2, 3,
         leftOver, true, 1005, "", "", 3, "before", 0},
        {"two suppliers", List::Supplier, "gl", '1', ' ', 3, 0,
         {"GLASSCO", "GLAZIER"}, true, 690, "", "", 0, "before", 0},
        {"one supplier on the supplier invoice", List::Supplier, "glaz", '1', ' ', 3, 2,
         {"GLAZIER"}, false, 0, "GLAZIER   ", "", 2, "before", 0},
        {"one supplier on the supplier screen", List::Supplier, "fr", '1', ' ', 20, 0,
         {"FRAMECO"}, true, 445, "", "", 0, "before", 0},
        {"one supplier, unknown caller", List::Supplier, "fr", '1', ' ', 5, 0,
         {"FRAMECO"}, false, 0, "", "", 2, "before", 0},
        {"empty product box, blank setting", List::Product, "", ' ', ' ', 2, 0,
         {"AB100", "AB200", "FRAME01", "MAT01", "MAT02"}, true, 1425, "", "", 0, "before", 0},
        {"product text below the setting", List::Product, "ma", ' ', '3', 2, 0,
         leftOver, true, 1005, "", "", 0, "before", 0},
        {"one product on the invoice lines", List::Product, "fr", ' ', ' ', 2, 0,
         {"FRAME01"}, false, 0, "FRAME01  ", "", 2, frameText, 0},
        {"one product in the task element box", List::Product, "fr", ' ', '2', 4, 0,
         {"FRAME01"}, false, 0, "FRAME01  ", "", 2, frameText, 1},
        {"one product on the product editor", List::Product, "fr", ' ', ' ', 1, 0,
         {"FRAME01"}, true, 445, "", "", 0, "before", 0},
        {"one product in the task product box", List::Product, "fr", ' ', ' ', 3, 0,
         {"FRAME01"}, true, 445, "", "", 0, "before", 0},
        {"one product, unknown caller", List::Product, "fr", ' ', ' ', 12, 0,
         {"FRAME01"}, false, 0, "", "", 2, frameText, 0},
        {"product box written by the program", List::Product, "fr", ' ', ' ', 2, 3,
         leftOver, true, 1005, "", "", 3, "before", 0},
        {"empty instruction box", List::Service, "  ", ' ', ' ', 1, 0,
         leftOver, true, 1005, "", "", 0, "before", 0},
        {"two instructions", List::Service, "ab", ' ', ' ', 1, 0,
         {"AB1", "AB2"}, true, 690, "", "", 0, "before", 0},
        // CUT is followed by MAT in code order: the price is CUT's.
        {"one instruction in the task editor", List::Service, "cu", ' ', ' ', 1, 0,
         {"CUT"}, false, 0, "CUT", "12.50", 2, cutText, 0},
        {"one instruction, another caller", List::Service, "cu", ' ', ' ', 2, 0,
         {"CUT"}, false, 0, "", "", 2, cutText, 0},
    };
    // clang-format on

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Closes the tables of the previous case, because customer and Supplier take turns in slot
        // 1.
        table::code4close(core::CodeBaseHandle);
        if (c.which == List::Customer) OpenSearchKeyTable("customer");
        if (c.which == List::Supplier) OpenSearchKeyTable("Supplier");
        if (c.which == List::Product || c.which == List::Service) OpenCodeTables();
        Settings(c.customerListAfter, c.productListAfter);
        core::PickedText = "before";
        CallerControls ui;
        ui.LeftOver();
        // Set after LeftOver has cleared the boxes, so the state the case asks for is the one the
        // pick list meets.
        ui.form.PickListState = c.stateBefore;
        bool productPicked = false;

        switch (c.which) {
        case List::Customer:
            core::CustomerPickList(c.typed, ui.list, c.caller, &ui.box);
            break;
        case List::Supplier:
            core::SupplierPickList(c.typed, ui.list, c.caller, &ui.box);
            break;
        case List::Product:
            productPicked = core::ProductPickList(c.typed, ui.list, c.caller, &ui.box);
            break;
        case List::Service:
            core::ServicePickList(c.typed, ui.list, c.caller, &ui.box, &ui.price);
            break;
        }

        // Compared for hidden lists too: a single match that goes into the box still leaves its
        // entry in the list.
        EXPECT_EQ(ui.Keys(), c.keys);
        EXPECT_EQ(ui.list.Visible(), c.visible);
        if (c.visible) {
            EXPECT_EQ(ui.list.Height(), c.height);
        }
        EXPECT_EQ(ui.box.Text(), c.box);
        EXPECT_EQ(ui.price.Text(), c.price);
        EXPECT_EQ(ui.form.PickListState, c.state);
        EXPECT_EQ(core::PickedText, c.pickedText);
        EXPECT_EQ(productPicked ? 1 : 0, c.productPicked);
        // The CODE tag is selected again after the search.
        if (c.which == List::Customer) {
            // 000050 belongs to SMYTHE. Were the SEARCHKEY tag still selected, ADAMS would come
            // first and give 000800.
            EXPECT_EQ(FirstCodeInSelectedOrder(), "000050");
        } else if (c.which == List::Supplier) {
            // 000100 belongs to GLAZIER; along the search keys FRAMECO would come first with
            // 000300.
            EXPECT_EQ(FirstCodeInSelectedOrder(), "000100");
        }
    }
}

TEST_F(PickListTest, EntriesHoldTheKeyAMarkAndTheRecordsText) {
    CallerControls ui;
    OpenSearchKeyTable("customer");
    core::CustomerPickList("SMITH", ui.list, 2, &ui.box);
    ASSERT_EQ(ui.list.ListCount(), 30);
    // SMITH01 is padded to 10 and the mark takes 5, so the name starts at 15. The customer's code
    // follows the name after one blank.
    EXPECT_EQ(ui.list.List(0), "SMITH01    ^A  " + Padded("Smith Customer 1", 32) + " 000101");
    EXPECT_EQ(ui.list.List(25), "SMITH26    ^Z  " + Padded("Smith Customer 26", 32) + " 000126");
    // Place 26 is the first without a letter; its five blanks keep the name in the same column as
    // above.
    EXPECT_EQ(ui.list.List(26), "SMITH27        " + Padded("Smith Customer 27", 32) + " 000127");
    EXPECT_EQ(ui.list.List(29), "SMITH30        " + Padded("Smith Customer 30", 32) + " 000130");

    // Slot 1 has to be freed before Supplier can take it. The code tables below use other slots
    // and need no such step.
    table::code4close(core::CodeBaseHandle);
    OpenSearchKeyTable("Supplier");
    core::SupplierPickList("G", ui.list, 2, &ui.box);
    ASSERT_EQ(ui.list.ListCount(), 2);
    EXPECT_EQ(ui.list.List(1), "GLAZIER    ^B  " + Padded("Glazier Bros", 30) + " 000100");

    OpenCodeTables();
    core::ProductPickList("MAT", ui.list, 2, &ui.box);
    ASSERT_EQ(ui.list.ListCount(), 2);
    // The code is padded to 9, so the description starts at 14. A product's entry ends with the
    // description and has no code after it.
    EXPECT_EQ(ui.list.List(1), "MAT02     ^B  " + Padded("Mat board white", 32));
    // The same list box is filled again, so a count of two also shows that the two MAT products
    // were cleared out.
    core::ServicePickList("A", ui.list, 1, &ui.box, &ui.price);
    ASSERT_EQ(ui.list.ListCount(), 2);
    EXPECT_EQ(ui.list.List(0), "AB1 ^A  " + Padded("Glass cut", 54));
}

TEST_F(PickListTest, TypingFillsTheListAndCtrlWithALetterPicksAnEntry) {
    ui::testing::UiDriver ui;
    CustomerBoxForm f;
    TypeBa(ui, f);
    // C is past the two entries: nothing is picked and the list stays.
    ui.PressKey(ui::vbKeyControl, ui::vbCtrlMask);
    // A plus 2 is C, which would be place 2, while the last entry is at place 1.
    ui.PressKey(ui::vbKeyA + 2, ui::vbCtrlMask);
    EXPECT_EQ(f.Text1.Text(), "ba");
    EXPECT_TRUE(f.List1.Visible());
    // A letter that picks nothing still uses up the Ctrl, so the next pick needs Ctrl again.
    EXPECT_EQ(f.HotKeyCountdown, 0);
    ui.PressKey(ui::vbKeyControl, ui::vbCtrlMask);
    // B is place 1. The entries stand in key order, BAKER then BANKS, although BANKS was stored
    // first.
    ui.PressKey(ui::vbKeyB, ui::vbCtrlMask);
    EXPECT_EQ(f.Text1.Text(), "BANKS     ");
    EXPECT_FALSE(f.List1.Visible());

    // Ctrl while the list is hidden arms nothing.
    ui.PressKey(ui::vbKeyControl, ui::vbCtrlMask);
    // Take hid the list without clearing it, so an armed A would still find BAKER at place 0 and
    // overwrite the box.
    ui.PressKey(ui::vbKeyA, ui::vbCtrlMask);
    EXPECT_EQ(f.Text1.Text(), "BANKS     ");

    // A single match is written through the box's own change event without a second search.
    ui.Type(f.Text1, "bak");
    EXPECT_EQ(f.Text1.Text(), "BAKER     ");
    EXPECT_EQ(f.PickListState, 2);
    EXPECT_FALSE(f.List1.Visible());
    EXPECT_EQ(f.List1.ListCount(), 1);
}

// The desk of a shop, with the real clock: "ba" typed into the customer box lists BANKS and BAKER;
// another desk saves BANKS's name under the update lock, and another program (a .dbf library) sets
// SMITH07's search key to ZNEWKEY right after, the table's size and time left as the save left them
// (a file server's coarse tick). Typed two seconds after that save, "ZNEW" fills the box with
// SMITH07's new key, and "smith" lists the other 29.
TEST_F(PickListTest, ACustomerAnotherProgramRekeyedInTheTickOfASaveIsFoundByItsNewKey) {
    // The desk did not build the customer index: it comes to the folder as the desks of a shop do.
    table::ForgetChangeRecords();
    ui::testing::UiDriver ui;
    CustomerBoxForm f;
    TypeBa(ui, f);
    table::Data4* d = core::DataHandles[1];
    // d4seek searches the selected tag, so the search key order is needed while the two record
    // numbers are fetched. They are fetched now because the writes below go by record number.
    ASSERT_EQ(table::d4tagSelect(d, core::TagHandles[21]), table::r4success);
    ASSERT_EQ(table::d4seek(d, std::string("SMITH07")), table::r4success);
    const long smith07 = table::d4recNoLow(d);
    ASSERT_EQ(table::d4seek(d, std::string("BANKS")), table::r4success);
    const long banks = table::d4recNoLow(d);
    // Puts back the order the screens keep selected on this table before anything more is typed.
    ASSERT_EQ(table::d4tagSelect(d, core::TagHandles[1]), table::r4success);

    const std::string customer = folder.prefix() + "customer";
    // The save runs in a child process with its own session, apart from the table this process
    // holds open. Each step that can fail returns its own number from 1 to 4, so a failed
    // assertion tells which one it was. Only the name changes, so the save itself moves no search
    // key.
    ASSERT_EQ(table_tests::Child([&] {
                  std::string error;
                  if (!table::BeginJournal(folder.prefix(), error)) return 1;
                  table::Data4* t = table::d4open(table::code4initVB(), customer);
                  if (!t || table::d4go(t, banks) != table::r4success) return 2;
                  kCustomer.set(table::d4recordLow(t), "NAME", "Banks Framing & Glass");
                  if (table::d4writeVB(t, banks) != table::r4success) return 3;
                  return table::CommitJournal() ? 0 : 4;
              }).wait(),
              0);
    // The last entry is the save just committed. Its time after the write is given to the file
    // again below, so the second write does not show in the file's time.
    const table::ChangeEntry save = table::ReadChangeRecord(folder.prefix()).back();
    const struct timespec saved = {static_cast<time_t>(save.after.seconds), save.after.nanoseconds};
    // Position 8 is SEARCHKEY counted from 1: the deletion mark is 1 and CODE takes 2 to 7. The
    // new key is padded to the full 10 characters, so it replaces the old one in place and the
    // file keeps its size.
    ASSERT_EQ(
        testing_support::WriteAsAnotherProgram(customer + ".dbf", smith07, 8, "ZNEWKEY   ", true, saved), 0);

    // The wait is worked out as one count of nanoseconds and then split for the system call:
    // 5,250,000,000 becomes 5 seconds and 250,000,000 nanoseconds.
    const long long bound = table::SettleNow() + table::kSettleNanoseconds;
    const struct timespec until = {static_cast<time_t>(bound / 1'000'000'000),
                                   static_cast<long>(bound % 1'000'000'000)};
    // The deadline is a point in time, not a length, so a sleep cut short by a signal can be
    // repeated with the same value without waiting longer. The call returns EINTR itself and does
    // not set errno.
    while (::clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
    ui.Type(f.Text1, "znew");
    EXPECT_EQ(f.Text1.Text(), "ZNEWKEY   ");
    EXPECT_EQ(f.PickListState, 2);
    ui.Type(f.Text1, "smith");
    // One fewer than the thirty stored, as SMITH07 must no longer be found under its old key.
    EXPECT_EQ(f.List1.ListCount(), 29);
    // The log has to name the rekeyed record, which shows that the stale key was noticed and led
    // to the rebuild.
    EXPECT_NE(folder.readFile("TableRepair.log")
                  .find("customer: index rebuilt: the index held record " + std::to_string(smith07) +
                        " under a SEARCHKEY key the record no longer has (the table was written by another "
                        "program)"),
              std::string::npos);
}

} // namespace
