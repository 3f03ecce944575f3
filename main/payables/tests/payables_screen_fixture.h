#pragma once
// The payables fixture for the screens' tests, which put back the screen opener a test replaced.
#include "core/screens/screen_registry.h"
#include "payables_fixture.h"

namespace payables_tests {

class PayablesTest : public PayablesRulesTest {
  protected:
    void TearDown() override {
        core::SetScreenOpener({});
        PayablesRulesTest::TearDown();
    }
};

} // namespace payables_tests
