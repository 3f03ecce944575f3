#include "Users.h"

#include <QHBoxLayout>

#include "core/formats.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/screens/line_editing.h"
#include "core/update_lock.h"
#include "core/users/stored_password.h"
#include "supervisor/screens/entry_boxes.h"
#include "supervisor/screens/form_layout.h"

namespace supervisor {
namespace {

constexpr int kEscape = 27;
constexpr int kIdLength = 2;
constexpr int kFirstChosenLevel = 2;

constexpr const char* kLevels[] = {
    " 1  System Manager",      " 2  Full Rights",  " 3  Customer and Transaction entry",
    " 4  No Delete Functions", " 5  Reports Only",
};

// The list line of an entry: the ID, five blanks and the level right-aligned in two.
std::string ListLine(const core::UserFileEntry& user) {
    std::string level = std::to_string(user.level);
    if (level.size() < 2) level.insert(0, 2 - level.size(), ' ');
    return user.id + "     " + level;
}

// The entries of user.txt's lines as the editor lists them: a line without its password field is
// left out, the login cannot use it (saving drops it).
std::vector<core::UserFileEntry> Entries(const std::vector<core::UserLine>& lines) {
    std::vector<core::UserFileEntry> entries;
    for (const core::UserLine& line : lines)
        if (line.storedPassword)
            entries.push_back(
                {core::PadRight(line.id, kIdLength), *line.storedPassword, core::ParseInt(line.levelText)});
    return entries;
}

} // namespace

bool SaveUserList(const std::vector<core::UserFileEntry>& loaded,
                  const std::vector<core::UserFileEntry>& edited) {
    core::UpdateLockHold lock;
    const std::optional<std::vector<core::UserLine>> stored = core::ReadUserFile(core::DataFolder);
    return stored &&
           core::WriteUserFile(core::DataFolder, core::MergeUserEdits(loaded, edited, Entries(*stored)));
}

Users::Users() : ui::Form("Users") {
    SetCaption("User file");

    auto* page = EditorPage(*this);
    auto* top = new QHBoxLayout;
    top->setSpacing(24);

    auto* boxes = BoxGrid();
    Label1.Add(0).SetCaption("User ID");
    Label1.Add(1).SetCaption("Password");
    Label1.Add(2).SetCaption("Power");
    boxes->addWidget(Label1(0).widget(), 0, 0);
    boxes->addWidget(Text1.widget(), 0, 1, Qt::AlignLeft);
    boxes->addWidget(Label1(1).widget(), 1, 0);
    boxes->addWidget(Text2.widget(), 1, 1);
    boxes->addWidget(Label1(2).widget(), 2, 0);
    boxes->addWidget(Combo1.widget(), 2, 1);
    boxes->addWidget(Command3.widget(), 3, 1);
    boxes->setRowStretch(4, 1);
    top->addLayout(boxes);

    auto* list = new QVBoxLayout;
    Label1.Add(3).SetCaption("ID   Power");
    list->setSpacing(4);
    Label1(3).widget()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    list->addWidget(Label1(3).widget());
    list->addWidget(List1.widget(), 1);
    list->addWidget(Command4.widget(), 0, Qt::AlignLeft);
    top->addLayout(list, 1);
    page->addLayout(top, 1);

    AddButtonRow(page, {&Command1, &Command2});

    Text1.SetMaxLength(kIdLength);
    Text1.widget()->setFixedWidth(48);
    Text2.SetPasswordChar('*');
    Text2.widget()->setMinimumWidth(160);
    Combo1.SetStyle(ui::ComboBox::DropDownList);
    // The list lines are columns of characters.
    Label1(3).SetFontName("Courier New");
    List1.SetFontName("Courier New");
    List1.widget()->setMinimumSize(200, 220);
    Command3.SetCaption("&Add User to List");
    Command4.SetCaption("&Delete Item");
    Command1.SetCaption("Sa&ve List");
    Command2.SetCaption("E&xit");

    Text1.On().KeyPress = [this](int, int& KeyAscii) { EntryKeyPress(KeyAscii, Text2); };
    Text2.On().KeyPress = [this](int, int& KeyAscii) { EntryKeyPress(KeyAscii, Combo1); };
    Combo1.On().KeyPress = [this](int, int& KeyAscii) { EntryKeyPress(KeyAscii, Command1); };
    Command3.On().Click = [this](int) { Command3_Click(); };
    Command4.On().Click = [this](int) { Command4_Click(); };
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Unload(); };
}

void Users::Form_Load() {
    for (const char* level : kLevels)
        Combo1.AddItem(level);
    Combo1.SetListIndex(kFirstChosenLevel - 1);

    std::optional<std::vector<core::UserLine>> lines;
    {
        // A file made when missing is a write of the data folder: one update.
        core::UpdateLockHold lock;
        if (core::CreateUserFileIfMissing(core::DataFolder)) lines = core::ReadUserFile(core::DataFolder);
    }
    if (!lines) {
        // Saving an empty list over a file that could not be read would lose every user.
        Command1.SetEnabled(false);
        core::MsgBox("Cannot read user.txt!");
        return;
    }
    for (core::UserFileEntry& entry : Entries(*lines))
        AddEntry(std::move(entry));
    loaded_ = users_;
}

void Users::AddEntry(core::UserFileEntry entry) {
    List1.AddItem(ListLine(entry));
    users_.push_back(std::move(entry));
}

void Users::EntryKeyPress(int& KeyAscii, ui::Control& next) {
    if (EnterMovesTo(KeyAscii, next)) return;
    if (KeyAscii == kEscape) {
        KeyAscii = 0;
        Unload();
    }
}

void Users::Command3_Click() {
    if (core::Trim(Text1.Text()).empty()) {
        core::MsgBox("No User ID!");
        return;
    }
    // user.txt splits its fields at ":", so such an ID could never be read back.
    if (Text1.Text().find(':') != std::string::npos) {
        core::MsgBox("User ID cannot contain ':'!");
        return;
    }
    // The login takes the first user whose password matches: a shared password would log the
    // later user in as the earlier one.
    const std::string password = Text2.Text();
    for (const core::UserFileEntry& user : users_) {
        if (core::StoredPasswordMatches(user.storedPassword, password)) {
            core::MsgBox("Password already in use!");
            return;
        }
    }
    AddEntry({(Text1.Text() + " ").substr(0, kIdLength), core::MakeStoredPassword(password),
              Combo1.ListIndex() + 1});
    Text1.SetText("");
    Text2.SetText("");
    Text1.SetFocus();
    core::MsgBox("User Added!");
}

void Users::Command4_Click() {
    const int selected = List1.ListIndex();
    if (selected < 0) {
        core::MsgBox("No User selected to delete!");
        return;
    }
    core::RemoveSelectedLine(List1);
    users_.erase(users_.begin() + selected);
}

void Users::Command1_Click() {
    if (!SaveUserList(loaded_, users_)) {
        core::MsgBox("The User List could not be saved! user.txt is unchanged.");
        return;
    }
    core::MsgBox("User List Updated!");
    Unload();
}

} // namespace supervisor
