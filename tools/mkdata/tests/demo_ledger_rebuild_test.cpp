// The demo's ledger as its invoice saves left it, against what the supervisor's ledger rebuild
// makes of the demo's documents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/gst_rates.h"
#include "core/numbered_files.h"
#include "core/tests/genled_fixture.h"
#include "demo_folder_fixture.h"
#include "supervisor/ledger_rebuild.h"

namespace {

using DemoLedger = mkdata_tests::DemoFolderTest;

// The sales side of the ledger, every cell of the three year blocks; 3120 also takes the supplier
// invoices' GST.
TEST_F(DemoLedger, TheInvoicesPostedWhatTheRebuildMakesOfThem) {
    const auto saved = core_tests::StoredLedgerCells(dir.prefix());
    // The supervisor program opens gst.dat for the run itself.
    core::CloseFile(core::kGstRateFile);
    supervisor::RebuildLedger(core::Today, [](const std::string&) {});
    core_tests::ExpectSameLedgerCells(core_tests::StoredLedgerCells(dir.prefix()), saved,
                                      {"2140", "4010", "6510", "2160", "4910"});
}

} // namespace
