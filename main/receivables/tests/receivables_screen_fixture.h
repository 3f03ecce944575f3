#pragma once
// The customer-accounts fixture for the screens' tests, which put back the screen opener a test
// replaced.
#include "core/screens/screen_registry.h"
#include "receivables_fixture.h"

namespace receivables_tests {

class ReceivablesTest : public ReceivablesRulesTest {
  protected:
    void TearDown() override {
        core::SetScreenOpener({});
        ReceivablesRulesTest::TearDown();
    }
};

} // namespace receivables_tests
