#pragma once
// The screens the invoice editor and its save open by name, faked for the tests that drive them.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/screens/screen_registry.h"

namespace sales_tests {

// The screens the editor opens by name: each opening is recorded with what it was handed, and
// answered by the action registered for its name (none: it closes at once, as a placeholder).
class FakeScreens {
  public:
    FakeScreens() {
        core::SetScreenOpener([this](std::string_view name) {
            opened.emplace_back(name);
            const auto it = actions.find(std::string(name));
            if (it != actions.end()) it->second();
        });
    }
    ~FakeScreens() { core::SetScreenOpener({}); }
    FakeScreens(const FakeScreens&) = delete;
    FakeScreens& operator=(const FakeScreens&) = delete;

    std::vector<std::string> opened;
    std::map<std::string, std::function<void()>> actions;
};

} // namespace sales_tests
