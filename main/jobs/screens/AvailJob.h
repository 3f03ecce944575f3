#pragma once
// The jobs an invoice may bill: the invoice customer's jobs on a worksheet (every job with the
// "Unfinished" tick) that no other invoice bills and no open quote names. Hands the clicked job
// number back in WorkRecord, "0" after "Unselect Job"; leaving without a click keeps the job
// attached. Works on the invoice screen's tables: Job in slot 12 (JOBNUM in tag slot 12, CUST in
// 25), Quote in slot 10 on its CODE tag.
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace jobs {

class AvailJob : public ui::Form {
  public:
    AvailJob();
    void Form_Load() override;

    ui::Label Label1{*this};
    ui::ListBox List1{*this};
    ui::CommandButton Command2{*this}; // "Unselect Job"
    ui::CommandButton Command1{*this}; // "E&xit"
};

// The jobs' list on one customer's invoice, as lines of job number, date and due date; `invoice`
// is the invoice's number, `unfinished` its tick.
std::vector<std::string> AvailableJobLines(const std::string& customerCode, const std::string& invoice,
                                           bool unfinished);

} // namespace jobs
