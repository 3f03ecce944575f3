#pragma once
// The screens the menus open, by name, in every program. Each subsystem registers its forms
// when its program starts; a screen not registered yet opens as a bare placeholder showing its name.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace records {
class Layout;
}

namespace core {

// Shows the screen of that name modally; returns when it has closed.
void OpenScreen(std::string_view name);

// F4 on a screen that takes nothing from the product search: the search, for looking only. With
// ProdSrchCaller 0 it works on tables of its own; the screen's caller code comes back after.
void LookUpInProductSearch();

// Esc on a screen: the key is used up and `form` closed (true); any other key is left (false).
bool CloseOnEscape(int& KeyCode, ui::Form& form);

// Makes the form a name opens: RegisterScreen<Invoice>("Invoice"). A null maker brings the
// placeholder back.
using ScreenMaker = std::function<std::unique_ptr<ui::Form>()>;
void RegisterScreen(std::string name, ScreenMaker make);
template <class F> void RegisterScreen(std::string name) {
    RegisterScreen(std::move(name), [] { return std::make_unique<F>(); });
}

// The names of the screens registered so far, in name order.
std::vector<std::string> RegisteredScreens();

// The stand-in form of a screen not registered yet: its name and a button (or Esc) to close it.
class PlaceholderScreen : public ui::Form {
  public:
    explicit PlaceholderScreen(std::string_view name);
    ui::Label Label1{*this};
    ui::CommandButton Command1{*this};
};

// For tests: OpenScreen calls `opener` instead of showing a form; an empty opener restores the
// registry. Returns the opener that was in place.
using ScreenOpener = std::function<void(std::string_view name)>;
ScreenOpener SetScreenOpener(ScreenOpener opener);

} // namespace core
