#pragma once
// The supplier list screen: the user picks supplier fields as columns, narrows the suppliers by
// ranges, the active ticks and a text they must contain, picks the order, and produces report 30
// (shown or printed with "&Display Report") or a TAB-separated file in the data folder. It opens
// the supplier table itself and closes every table when it closes; it keeps no settings.
// Check1: "Active Only", "Inactive Only"; List1(4): "Select  Information".
#include "core/report/screens/column_report_screen.h"
#include "main/purchasing/supplier_report.h"

namespace purchasing {

class SuppRep : public core::ColumnReportScreen {
  public:
    SuppRep();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

  private:
    void Text1_KeyPress(int Index, int& KeyAscii) override;
    void Text1_LostFocus(int Index) override;

    void StdReport() override;
    SupplierReportChoice Choice() const;
};

} // namespace purchasing
