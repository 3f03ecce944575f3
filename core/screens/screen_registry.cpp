/*
 * Keeps a map from screen name to form maker and opens screens through it. OpenScreen first hands
 * the name to a replacement opener if one is set; otherwise it builds the registered form, or a
 * placeholder for an unknown name, and runs it modally. A local pointer owns the form, so it lives
 * only for that call.
 */
#include "screen_registry.h"

#include <QVBoxLayout>
#include <map>
#include <utility>

#include "core/run_state.h"
#include "core/table_access.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/vb.h"
#include "records/layout.h"

namespace core {
namespace {

// Built on the first call, so a registration made during static initialization elsewhere finds a
// ready map.
std::map<std::string, ScreenMaker, std::less<>>& Makers() {
    static std::map<std::string, ScreenMaker, std::less<>> makers;
    return makers;
}

ScreenOpener& Opener() {
    static ScreenOpener opener;
    return opener;
}

} // namespace

PlaceholderScreen::PlaceholderScreen(std::string_view name) : ui::Form(name) {
    SetCaption(name);
    Label1.SetCaption(name);
    Label1.SetAlignment(2);
    Command1.SetCaption("E&xit");
    Command1.SetCancel(true);
    Command1.On().Click = [this](int) { Unload(); };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1.widget());
    layout->addWidget(Command1.widget(), 0, Qt::AlignHCenter);
    setMinimumSize(320, 160);
}

bool CloseOnEscape(int& KeyCode, ui::Form& form) {
    if (KeyCode != ui::vbKeyEscape) return false;
    KeyCode = 0;
    form.Unload();
    return true;
}

void LookUpInProductSearch() {
    // A caller code of 3 becomes 0 before the search opens and is 3 again afterwards, whatever the
    // search left there.
    const int caller = std::exchange(ProdSrchCaller, 0);
    OpenScreen("ProdSrch");
    ProdSrchCaller = caller;
}

std::vector<std::string> RegisteredScreens() {
    std::vector<std::string> names;
    for (const auto& entry : Makers()) names.push_back(entry.first);
    return names;
}

void RegisterScreen(std::string name, ScreenMaker make) {
    if (make)
        Makers()[std::move(name)] = std::move(make);
    else
        Makers().erase(name);
}

void OpenScreen(std::string_view name) {
    // A copy: the opener may replace itself while it runs.
    if (ScreenOpener opener = Opener()) {
        opener(name);
        return;
    }
    auto found = Makers().find(name);
    std::unique_ptr<ui::Form> form =
        found != Makers().end() ? found->second() : std::make_unique<PlaceholderScreen>(name);
    ui::ShowModal(*form);
    form->Unload();
}

ScreenOpener SetScreenOpener(ScreenOpener opener) {
    return std::exchange(Opener(), std::move(opener));
}

} // namespace core
