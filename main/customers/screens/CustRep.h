#pragma once
// The customer report screen: the user picks customer fields as columns, narrows the customers by
// ranges, ticks and pick lists, picks the order, and produces report 3 (shown or printed with
// "&Display Report") or a TAB-separated file in the data folder. It opens its own tables and
// closes every table when it closes; it keeps no settings.
// List1: 2 types, 3 reps, 4 information, 5 address types.
#include "core/report/screens/column_report_screen.h"
#include "main/customers/customer_report.h"

namespace customers {

class CustRep : public core::ColumnReportScreen {
  public:
    CustRep();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

  private:
    void Check1_Click(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii) override;
    void Text1_LostFocus(int Index) override;

    void StdReport() override;
    // The screen's choices as they stand.
    CustomerReportChoice Choice() const;
    PickList ListState(int index) const;
    void FillList(int index, const PickList& list);
};

} // namespace customers
