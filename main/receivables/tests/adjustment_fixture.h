/*
 * Builds the world in which adjustment saves and deletes run: a tax rate file, two customers, an
 * empty adjustment table and five ledger accounts. A test calls OpenTables after SetUp has made
 * the tables, hands Entry's result to the save, then reads the effect back through December.
 */
#pragma once
// The customers, products and ledger the adjustments' tests share, the save's and the screen's.
#include <gtest/gtest.h>

#include "core/gst_rates.h"
#include "main/receivables/adjustment_save.h"
#include "receivables_fixture.h"
#include "records/adjust.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "testing/child_process.h"

namespace adjustment_tests {

using namespace receivables_tests;
using receivables::AdjustmentEntry;

class Adjustments : public ReceivablesRulesTest {
  protected:
    void SetUp() override {
        ReceivablesRulesTest::SetUp();
        // The row fills the 20 bytes given as the record length: 4 for the rate, 8 for the date
        // and 8 blanks.
        folder.writeFile("gst.dat", std::string("10  ") + "20000701" + std::string(8, ' '));
        core::OpenDataFile("gst", core::kGstRateFile, 20);
        MakeTable(records::Customer,
                  {CustomerRow("000001", "GALLERY", "Harbour Gallery", {100, 50, 20, 30},
                               {{"ADDR1", "12 Quay St"}, {"ADDR2", "Sydney"}, {"TRADE", "T"}}),
                   CustomerRow("000002", "STUDIO", "North Studio")});
        MakeTable(records::Adjust);
        MakeLedger({"1010", "2140", "3120", "4010", "6510"});
        // The counter holds the last number used, so the first save takes 00000008.
        SetCounter(11, 7);
    }
    static void OpenTables() {
        core::OpenTable("customer", 1, "CODE", 1);
        core::TakeTag(1, "SEARCHKEY", 21);
        core::OpenTable("Adjust", 3, "CODE", 3);
        core::TakeTag(3, "NUMBER", 13);
        core::OpenTable("Genled", 7, "CODE", 7);
    }
    static AdjustmentEntry Entry(const std::string& amount, const std::string& gst, int type = 0,
                                 int period = 0) {
        AdjustmentEntry e;
        e.code = "000002";
        e.date = "10-12-2026";
        e.taxInvoice = "INV77";
        e.amount = amount;
        e.gst = gst;
        e.details = "Freight credit";
        e.type = type;
        e.period = period;
        return e;
    }
    // Cells come back in the order of the codes passed; month 12 matches the date Entry fills in,
    // 10-12-2026.
    std::vector<double> December(std::initializer_list<const char*> codes) const {
        std::vector<double> cells;
        for (const char* code : codes)
            cells.push_back(LedgerCell(code, 12));
        return cells;
    }
};

} // namespace adjustment_tests
