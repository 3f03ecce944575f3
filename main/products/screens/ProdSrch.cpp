/*
 * Runs a product search from the screen's boxes and lists the hits with prices and stock figures.
 * Loading settles whose tables are read and keeps the code and group tags; each press of the
 * search button picks one of the two, positions the product table and walks it until the order
 * shows that no more can match. Each hit goes to AddEntry, which asks an ExtensionLookup made for
 * that one search for the matching prodmore record. The fixed columns AddEntry writes are also
 * what a click on the list reads the code back from, so the two must change together.
 */
#include "ProdSrch.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <string>
#include <unordered_map>

#include "core/formats.h"
#include "core/report/screens/found_list.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "main/products/screens/group_search.h"
#include "main/products/product_slots.h"
#include "main/products/stock_figures.h"
#include "platform/table/table.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/vb.h"
#include "records/prodmore.h"
#include "records/product.h"

namespace products {
namespace {

constexpr const char* kToolTip = "Will search only for  Prod Codes  matching  first text box";

using core::Positioned;
using records::Mid;

// Lines sought one by one before the rest are found in one read of prodmore.
constexpr int kSoughtOneByOne = 32;

} // namespace

// The prodmore records of one search's found products. The first few are sought one by one on
// the CODE tag; past them the table is read once in record order and the rest are found in
// memory, as a long list would otherwise cost a seek (three system calls) a line. The record kept
// for a code is its first live one in the file, the one the tag leads to first.
class ProdSrch::ExtensionLookup {
  public:
    // The in-memory route finds records by the CODE field, so it is open only while the CODE tag
    // is the selected one. On any other tag each product is sought through that tag, however long
    // the list.
    explicit ExtensionLookup(table::Data4* more)
        : more_(more), inMemory_(more && table::d4tagSelected(more) && table::d4tagSelected(more) == table::d4tag(more, "CODE")) {}

    // The prodmore record of the product `code` (its 9 characters), or null.
    const std::string* Find(const std::string& code) {
        if (!more_) return nullptr;
        // The count goes up only when the in-memory route is open, because the test stops at its
        // first half otherwise. Calls 1 to 32 seek in the table; call 33 is the first to reach
        // ReadAll, and later ones use the map it left.
        if (!inMemory_ || ++sought_ <= kSoughtOneByOne) {
            if (table::d4seek(more_, code) != table::r4success) return nullptr;
            // The sought record is held in one member, so the pointer returned stays good only
            // until the next call that seeks.
            record_ = core::GetRecord(kProdmoreSlot);
            return &record_;
        }
        if (!read_) ReadAll();
        const auto it = byCode_.find(code);
        return it == byCode_.end() ? nullptr : &it->second;
    }

  private:
    void ReadAll() {
        // Set before the read, so that a table without live records is not read again for each
        // further product.
        read_ = true;
        table::Tag4* code = table::d4tagSelected(more_);
        // With no tag selected the table is walked in record order, which is what makes the first
        // record met for a code the one to keep. The tag is put back at the end.
        table::d4tagSelect(more_, nullptr);
        for (int rc = table::d4top(more_); rc == table::r4success; rc = table::d4skip(more_, 1)) {
            const std::string& r = table::d4recordLow(more_);
            // The first byte of a record is its deletion mark, and '*' means deleted.
            if (r.empty() || r[0] == '*') continue;
            // try_emplace leaves an existing entry alone, so a second record with the same code
            // does not replace the first.
            byCode_.try_emplace(records::Prodmore.get(r, "CODE"), r);
        }
        table::d4tagSelect(more_, code);
    }

    table::Data4* more_;
    bool inMemory_;
    int sought_ = 0;
    bool read_ = false;
    std::string record_;
    std::unordered_map<std::string, std::string> byCode_;
};

ProdSrch::ProdSrch() : ui::Form("ProdSrch") {
    SetCaption("Product  List  Search Screen");

    Label1.Add(0).SetCaption("Contains");
    Label1.Add(1).SetCaption("and");
    Label1.Add(2).SetCaption("Group");
    auto& headings = Label1.Add(3);
    headings.SetCaption("Grp  Code        Description                       WSPr Pt  Tr Pr Pt  Nett Stk  Pending ");
    auto& status = Label1.Add(4);
    for (int i = 0; i <= 1; ++i) {
        Text1.Add(i);
        Check1.Add(i).SetToolTipText(kToolTip);
    }
    Check1(0).SetCaption("Search Product Code Only");
    Check1(1).SetCaption("Exclude discontinued products");
    Combo1.widget()->setMinimumWidth(300);
    Command1.SetCancel(true);
    for (ui::Control* fixed : {static_cast<ui::Control*>(&headings), static_cast<ui::Control*>(&List2)}) {
        fixed->SetFontName("Courier New");
        fixed->SetFontSize(8.25);
    }
    List2.widget()->setMinimumSize(660, 340);
    // The headings line up with the list's text, which starts inside the list's frame.
    headings.widget()->setContentsMargins(3, 0, 0, 0);
    // The list stays hidden until the first search.
    List2.SetVisible(false);

    auto* top = new QGridLayout(this);
    top->setContentsMargins(12, 12, 12, 12);
    top->setHorizontalSpacing(8);
    top->setVerticalSpacing(8);
    top->addLayout(GroupSearchRow(Label1, Text1, Combo1), 0, 0);
    auto* options = new QHBoxLayout;
    options->addWidget(Check1(0).widget());
    options->addSpacing(16);
    options->addWidget(Check1(1).widget());
    AddSearchButtons(options, Command2, Command3, Command1);
    top->addLayout(options, 1, 0);
    top->addWidget(headings.widget(), 2, 0);
    top->addWidget(List2.widget(), 3, 0);
    top->setRowStretch(3, 1);
    top->addWidget(status.widget(), 4, 0);

    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
    Command3.On().Click = [this](int) { Command3_Click(); };
    List2.On().Click = [this](int) { List2_Click(); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
}

void ProdSrch::Form_Load() {
    Check1(0).SetValue(ui::vbChecked);
    Check1(1).SetValue(ui::vbChecked);
    if (core::ProdSrchCaller != 0) {
        // The caller's product table, on whatever tag it has selected now: that selection comes
        // back when the search closes, so that the caller's seeks by code still find.
        ownTables_.emplace(std::initializer_list<int>{kProductSlot}, std::initializer_list<int>{});
        // The lending must come before the switch to the group tag, since the selection to give
        // back is the one standing at this moment.
        ownTables_->Lend(kProductSlot);
        table::d4tagSelect(core::DataHandles[kProductSlot], core::TagHandles[kGroupTagSlot]);
    } else {
        // The opener's tables in these slots stay open; they come back when the search closes.
        ownTables_.emplace(std::initializer_list<int>{kProductSlot, kProdGrpSlot, kProdmoreSlot},
                           std::initializer_list<int>{kCodeTagSlot, kGroupNumTagSlot, kProdmoreTagSlot, kGroupTagSlot});
        // The table opens on its group order, and the code tag is then looked up in the same open
        // table, so that a search can change between the two orders without opening it twice.
        core::OpenTable("product", kProductSlot, "GROUP", kGroupTagSlot);
        if (core::DataHandles[kProductSlot])
            core::TagHandles[kCodeTagSlot] = table::d4tag(core::DataHandles[kProductSlot], "CODE");
        core::OpenTable("prodgrp", kProdGrpSlot, "GROUPNUM", kGroupNumTagSlot);
        core::OpenTable("prodmore", kProdmoreSlot, "CODE", kProdmoreTagSlot);
    }
    codeTag_ = core::TagHandles[kCodeTagSlot];
    groupTag_ = core::TagHandles[kGroupTagSlot];

    FillGroupList(Combo1, core::SearchGroupIndex);
}

void ProdSrch::Form_Unload(int& Cancel) {
    (void)Cancel;
    // Ending the guard here, and not with the object, gives the slots back as soon as the form
    // unloads.
    ownTables_.reset();
}

void ProdSrch::Command1_Click() {
    Unload();
}

// Searches in one of two ways. By code it seeks the first text as a prefix in code order;
// otherwise it reads one group, or the whole table in group order, and looks for the texts
// anywhere in the record.
void ProdSrch::Command2_Click() {
    List2.Clear();
    List2.SetVisible(true);
    // The first text loses its trailing blanks but the second keeps them, so a blank typed after
    // the second text has to be found too.
    const std::string f1 = core::UpperCase(core::TrimRight(Text1(0).Text()));
    const int length = static_cast<int>(f1.size());
    const std::string f2 = core::UpperCase(Text1(1).Text());
    ui::SetMousePointer(ui::vbHourglass);
    Label1(4).SetCaption("Searching");
    // Lets the caption and the emptied list be painted before the loop holds the screen.
    ui::DoEvents();

    table::Data4* products = core::DataHandles[kProductSlot];
    const bool codeOnly = Check1(0).Value() == ui::vbChecked;
    const bool leaveOutDiscontinued = Check1(1).Value() == ui::vbChecked;
    std::string group;
    // Stays at end of file when there is no product table, so the loop below does not run.
    int rc = table::r4eof;
    if (products && codeOnly) {
        table::d4tagSelect(products, codeTag_);
        rc = table::d4seek(products, f1);
    } else if (products) {
        table::d4tagSelect(products, groupTag_);
        if (Combo1.ListIndex() <= 0) {
            rc = table::d4top(products);
        } else {
            // The first entry of the list stands for no single group; the others begin with the
            // four characters of the group number.
            group = Combo1.List(Combo1.ListIndex()).substr(0, 4);
            rc = table::d4seek(products, group);
        }
    }
    ExtensionLookup extensions(core::DataHandles[kProdmoreSlot]);
    for (; Positioned(rc); rc = table::d4skip(products, 1)) {
        const std::string record = core::GetRecord(kProductSlot);
        // In group order the first record of another group ends the search.
        if (!group.empty() && records::Product.get(record, "GROUP") != group) break;
        bool matches = true;
        if (codeOnly) {
            // In code order all codes with the prefix stand together. With "AB1" the seek lands on
            // the first such code, and the loop ends at the first record whose characters 6 to 8
            // differ.
            if (Mid(record, 6, length) != f1) break;
        } else {
            // The whole record is searched, so a hit may come from a field the list does not show.
            // An empty first text is found in every record.
            const std::string upper = core::UpperCase(record);
            matches = upper.find(f1) != std::string::npos && (f2.empty() || upper.find(f2) != std::string::npos);
        }
        if (!matches) continue;
        if (leaveOutDiscontinued && records::Mid(record, records::kProductExclusive) == "1") continue;
        AddEntry(record, extensions);
    }
    ui::SetMousePointer(ui::vbArrow);
    Label1(4).SetCaption("Search Complete");
}

// Group (4), a blank and the code put the code at character 6 of the entry, where List2_Click
// takes it from. A product without a prodmore record is still listed, but its line ends after the
// trade price.
void ProdSrch::AddEntry(const std::string& product, ExtensionLookup& extensions) {
    const std::string code = records::Product.get(product, "CODE");
    std::string entry = records::Product.get(product, "GROUP") + " " + code + "  " +
                        records::Product.get(product, "DESCRIPTIN") + "  " +
                        core::FormatMoney(core::FieldVal8(product, records::Product.field("WSPRICE").position), 8) +
                        " " +
                        core::FormatMoney(core::FieldVal8(product, records::Product.field("TRPRICE").position), 8) +
                        " ";
    if (const std::string* extension = extensions.Find(code)) {
        entry += core::FormatMoney(NettStock(product, *extension), 9) + " " +
                 core::FormatMoney(core::FieldVal8(*extension, records::Prodmore.field("PENDING").position), 8);
    }
    List2.AddItem(entry);
}

void ProdSrch::Command3_Click() {
    // The screen closes only when PrintFoundList returns true; otherwise the found list stays up.
    if (core::PrintFoundList(Text1(0).Text() + "/" + Text1(1).Text(), core::ListLines(List2))) Unload();
}

// Takes the nine code characters from position 6 of the entry. Closing by the other button leaves
// PickedText as it was, so an opener that clears it first can tell that nothing was picked.
void ProdSrch::List2_Click() {
    const int i = List2.ListIndex();
    if (i < 0) return;
    core::PickedText = Mid(List2.List(i), 6, 9);
    Unload();
}

void ProdSrch::Text1_GotFocus(int Index) {
    Text1(Index).SelectAll();
}

void ProdSrch::Text1_KeyPress(int Index, int& KeyAscii) {
    // Enter goes from the first text to the second, and from there to the search button.
    ui::MoveOnEnter(KeyAscii, Index == 0 ? static_cast<ui::Control*>(&Text1(1)) : &Command2);
}

} // namespace products
