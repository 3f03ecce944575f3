// Every report of the main program's reports menu over the scale data folder (five years of a busy
// shop, bench::ScaleFolder()), each produced as its screen produces it: the screen loaded (its
// tables opened as it opens them), its widest range typed into its boxes, "&Produce Report"
// clicked. A run is the button's whole work, the report file written and indexed; showing it in
// the viewer is left out. Beside the times, the table layer's system calls of a run.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "core/configuration.h"
#include "core/gst_rates.h"
#include "core/numbered_files.h"
#include "core/report/report_files.h"
#include "core/run_state.h"
#include "main/customers/screens/CustRep.h"
#include "main/ledger/screens/BASrep.h"
#include "main/ledger/screens/PostRep.h"
#include "main/ledger/screens/ProfitL.h"
#include "main/ledger/screens/SalesAnal.h"
#include "main/payables/screens/ExpenseRep.h"
#include "main/payables/screens/SpayRep.h"
#include "main/payables/screens/SupInvRep.h"
#include "main/payables/screens/SuppTran.h"
#include "main/products/screens/BulkPic.h"
#include "main/products/screens/ProdList.h"
#include "main/purchasing/screens/OrderRep.h"
#include "main/purchasing/screens/SAdjustRep.h"
#include "main/purchasing/screens/SuppRep.h"
#include "main/receivables/screens/AdjustRep.h"
#include "main/receivables/screens/BalanceAt.h"
#include "main/receivables/screens/Custran.h"
#include "main/receivables/screens/RecReport.h"
#include "main/salesreports/screens/sales_report_screen.h"
#include "main/worksheets/screens/JobProd.h"
#include "main/worksheets/screens/JobReport.h"
#include "platform/table/file_io.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/vb.h"

namespace {

// The last day of the folder's five years; the widest range runs from before its first day.
constexpr const char* kToday = "20261215";
// $CORVA_REPORT_FROM and $CORVA_REPORT_TO (dd-mm-yyyy) narrow it, to compare two builds' reports
// in less time.
const std::string kFirstDate = std::getenv("CORVA_REPORT_FROM") ? std::getenv("CORVA_REPORT_FROM") : "01-01-2000";
const std::string kLastDate = std::getenv("CORVA_REPORT_TO") ? std::getenv("CORVA_REPORT_TO") : "31-12-2026";

std::vector<std::string> Messages;

// The main program's state on the scale folder, as its start leaves it for the menus: the
// configuration read, gst.dat open as file 6, a supervisor logged in; every message box
// answered OK and kept.
class Session {
  public:
    Session() : folder_(bench::ScaleFolder()), data_(folder_, core::ProgramKind::Main, kToday) {
        core::Today = kToday;
        if (auto r1 = core::ReadConfigRecord(1)) core::ConfigRecord1 = *r1;
        if (auto r2 = core::ReadConfigRecord(2)) core::ConfigRecord2 = *r2;
        core::OpenDataFile("gst", core::kGstRateFile, 20);
        core::UserLevel = 9;
        ui::DialogHooks hooks;
        hooks.msgBox = [](const ui::MsgBoxCall& call) {
            Messages.push_back(call.prompt);
            return ui::vbOK;
        };
        ui::SetDialogHooks(hooks);
    }
    const std::string& folder() const { return folder_; }

  private:
    std::string folder_;
    bench::DataSession data_;
};

Session& TheSession() {
    static Session session;
    return session;
}

// The size of the report file of ReportNumber after a run, in lines of the kept report.
double ReportBytes() {
    std::error_code error;
    const auto size = std::filesystem::file_size(core::ReportFileName(core::ReportNumber), error);
    return error ? 0 : static_cast<double>(size);
}

// Loads the screen, sets its boxes with `set`, and times "&Produce Report" (or `produce`); a
// message box other than `expected` ends the workload with its text.
template <class Screen>
void RunScreen(benchmark::State& state, const std::function<void(Screen&)>& set,
               const std::function<void(Screen&)>& produce = {}, const char* expected = nullptr) {
    TheSession();
    Screen form;
    form.Load();
    set(form);
    bench::CallCount calls;
    for (auto _ : state) {
        Messages.clear();
        calls.start();
        if (produce)
            produce(form);
        else
            form.Command1.SetValue(true);
        calls.stop();
        for (const std::string& m : Messages)
            if (!expected || m.find(expected) == std::string::npos) {
                state.SkipWithError(("message: " + m).c_str());
                break;
            }
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["calls"] = calls.per(runs, 1);
    state.counters["locks"] = calls.per(&table::IoCallCounts::lock, runs, 1);
    state.counters["reads"] = calls.per(&table::IoCallCounts::pread, runs, 1);
    state.counters["KB"] = ReportBytes() / 1024;
    form.Unload();
}

void Dates(ui::ControlArray<ui::TextBox>& boxes, int from, int to) {
    boxes(from).SetText(kFirstDate);
    boxes(to).SetText(kLastDate);
}

void Tick(ui::ControlArray<ui::CheckBox>& boxes, std::initializer_list<int> ticked, bool value = true) {
    for (int i : ticked)
        boxes(i).SetValue(value ? ui::vbChecked : ui::vbUnchecked);
}

// --- Customer -------------------------------------------------------------------------------------

// Report 1: every invoice of every kind and state, standard layout; with "Show Detail" its lines.
void SetInvoiceReport(salesreports::SalesReportScreen& s, bool detail) {
    Dates(s.Text1, 0, 1);
    Tick(s.Check1, {0, 7, 9, 12, 13, 15, 16, 18, 19, 20, 21, 22, 24}, false);
    Tick(s.Check1, {1, 2, 3, 4, 5, 6, 8, 25});
    Tick(s.Check1, {11}, detail);
    s.Option1(0).SetValue(true);
    s.Option1(2).SetValue(true);
}
void BM_InvoiceReport(benchmark::State& state, bool detail) {
    RunScreen<salesreports::InvoiceRep>(state, [detail](auto& s) { SetInvoiceReport(s, detail); });
}
BENCHMARK_CAPTURE(BM_InvoiceReport, Standard, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InvoiceReport, ShowDetail, true)->Unit(benchmark::kMillisecond);

// Report 2: every quote of every kind.
void BM_QuoteReport(benchmark::State& state, bool detail) {
    RunScreen<salesreports::QuoteRep>(state, [detail](auto& s) {
        Dates(s.Text1, 0, 1);
        Tick(s.Check1, {0, 5, 7, 13, 15, 16, 17, 18}, false);
        Tick(s.Check1, {1, 2, 3, 4, 8, 9, 10, 11});
        Tick(s.Check1, {6}, detail);
        s.Option1(0).SetValue(true);
    });
}
BENCHMARK_CAPTURE(BM_QuoteReport, Standard, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QuoteReport, ShowDetail, true)->Unit(benchmark::kMillisecond);

// Report 3: every customer, active or not, code, name and balance.
void BM_CustomerReport(benchmark::State& state) {
    RunScreen<customers::CustRep>(state, [](auto& s) {
        Tick(s.Check1, {0, 1, 2, 3, 4, 5, 6, 7}, false);
        for (int i : {0, 2, 31})
            s.List1(4).SetSelected(i, true);
        s.Text1(11).SetText("CustList");
        s.Option2(0).SetValue(true);
    });
}
BENCHMARK(BM_CustomerReport)->Unit(benchmark::kMillisecond);

// Report 16: every customer adjustment.
void BM_AdjustmentsReport(benchmark::State& state) {
    RunScreen<receivables::AdjustRep>(state, [](auto& s) {
        Dates(s.Text1, 0, 1);
        Tick(s.Check1, {0, 3, 7}, false);
        Tick(s.Check1, {1, 2});
    });
}
BENCHMARK(BM_AdjustmentsReport)->Unit(benchmark::kMillisecond);

// Report 6: every receipt of every type, as the age analysis.
void BM_ReceiptsReport(benchmark::State& state) {
    RunScreen<receivables::RecReport>(state, [](auto& s) {
        Dates(s.Text1, 0, 1);
        Tick(s.Check1, {0}, false);
        Tick(s.Check1, {1, 2, 3, 4, 5, 6});
    });
}
BENCHMARK(BM_ReceiptsReport)->Unit(benchmark::kMillisecond);

// Report 7: every job, without and with its tasks.
void BM_JobReport(benchmark::State& state, bool tasks) {
    RunScreen<worksheets::JobReport>(state, [tasks](auto& s) {
        Dates(s.Text1, 0, 1);
        s.Text1(4).SetText("");
        Tick(s.Check1, {2, 3, 4, 5, 7}, false);
        Tick(s.Check1, {6}, tasks);
        s.Option2(0).SetValue(true);
    });
}
BENCHMARK_CAPTURE(BM_JobReport, Jobs, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_JobReport, WithTasks, true)->Unit(benchmark::kMillisecond);

// Report 9: every customer's transactions of the five years, as a listing and as statements.
void BM_Transactions(benchmark::State& state, bool statements) {
    RunScreen<receivables::Custran>(state, [statements](auto& s) {
        s.Text1(0).SetText("");
        s.Text1(4).SetText("");
        Dates(s.Text1, 1, 2);
        s.Text1(3).SetText("");
        Tick(s.Check1, {1, 2, 3, 4, 5, 9, 10, 11, 13}, false);
        Tick(s.Check1, {0, 7, 8}, statements);
        s.Option2(0).SetValue(true);
        s.Option3(0).SetValue(true);
    });
}
BENCHMARK_CAPTURE(BM_Transactions, Listing, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Transactions, Statements, true)->Unit(benchmark::kMillisecond);

// Report 8: every customer's balance at the last day.
void BM_BalanceAt(benchmark::State& state) {
    RunScreen<receivables::BalanceAt>(state, [](auto& s) {
        s.Text1(0).SetText(kLastDate);
        Tick(s.Check1, {0, 1, 5, 6});
    });
}
BENCHMARK(BM_BalanceAt)->Unit(benchmark::kMillisecond);

// --- Product --------------------------------------------------------------------------------------

// Report 72: the bulk pick list of every invoice of the range ("Get Invoices", all selected).
void BM_BulkPick(benchmark::State& state) {
    RunScreen<products::BulkPic>(
        state,
        [](auto& s) {
            Dates(s.Text1, 0, 1);
            s.Text1(2).SetText("");
            s.Text1(3).SetText("");
        },
        [](auto& s) {
            s.Command4(0).SetValue(true);
            s.Check1(3).SetValue(ui::vbChecked);
            s.Command1.SetValue(true);
        });
}
BENCHMARK(BM_BulkPick)->Unit(benchmark::kMillisecond);

// Report 20 and the fixed reports of the product list screen, over every product.
void SetProductList(products::ProdList& s, int fixed) {
    Tick(s.Check1, {0, 1, 2, 3}, false);
    if (fixed >= 0) Tick(s.Check1, {fixed});
    s.Text1(20).SetText(kFirstDate);
    s.Text1(21).SetText(kLastDate);
    s.Option2(0).SetValue(true);
}
void BM_ProductList(benchmark::State& state, int fixed) {
    RunScreen<products::ProdList>(
        state,
        [fixed](auto& s) {
            SetProductList(s, fixed);
            for (int i : {0, 1, 2})
                s.List1(0).SetSelected(i, true);
        },
        {}, fixed == 3 ? "" : nullptr);
}
BENCHMARK_CAPTURE(BM_ProductList, List, -1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProductList, Status, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProductList, InventoryAdjustments, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProductList, PreDefinedInfo, 3)->Unit(benchmark::kMillisecond);

// Report 19: the products invoiced from every job of the range.
void BM_ProductsFromJobs(benchmark::State& state) {
    RunScreen<worksheets::JobProd>(state, [](auto& s) {
        Dates(s.Text1, 0, 1);
        Tick(s.Check1, {2}, false);
        Tick(s.Check1, {0, 1, 3, 4, 5});
    });
}
BENCHMARK(BM_ProductsFromJobs)->Unit(benchmark::kMillisecond);

// Report 11: every product sold in the range, cumulative and as the list of each invoice.
void BM_SalesAnalysis(benchmark::State& state, bool invoiceList) {
    RunScreen<ledger::SalesAnal>(state, [invoiceList](auto& s) {
        Dates(s.Text1, 0, 1);
        Tick(s.Check1, {0, 7, 9, 10, 14}, false);
        Tick(s.Check1, {1, 2, 3, 4, 5, 6, 8});
        s.Option3(invoiceList ? 1 : 0).SetValue(true);
        s.Option2(0).SetValue(true);
        s.Option1(0).SetValue(true);
    });
}
BENCHMARK_CAPTURE(BM_SalesAnalysis, Standard, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SalesAnalysis, InvoiceList, true)->Unit(benchmark::kMillisecond);

// --- Supplier -------------------------------------------------------------------------------------

// Report 30: every supplier, code, name and balance.
void BM_SupplierList(benchmark::State& state) {
    RunScreen<purchasing::SuppRep>(state, [](auto& s) {
        Tick(s.Check1, {0, 1}, false);
        for (int i = 0; i < s.List1(4).ListCount(); ++i)
            s.List1(4).SetSelected(i, i < 2 || s.List1(4).List(i).find('+') != std::string::npos);
        s.Text1(11).SetText("SuppList");
        s.Option2(0).SetValue(true);
    });
}
BENCHMARK(BM_SupplierList)->Unit(benchmark::kMillisecond);

// Report 22: every supplier's transactions of the five years.
void BM_SupplierTransactions(benchmark::State& state) {
    RunScreen<payables::SuppTran>(state, [](auto& s) {
        s.Text1(0).SetText("");
        Dates(s.Text1, 1, 2);
        s.Option2(0).SetValue(true);
    });
}
BENCHMARK(BM_SupplierTransactions)->Unit(benchmark::kMillisecond);

// Report 33: every order, complete or not, with its product and service lines.
void BM_OrdersReport(benchmark::State& state) {
    RunScreen<purchasing::OrderRep>(state, [](auto& s) {
        Dates(s.Text1, 0, 1);
        s.Text1(4).SetText("");
        s.Text1(5).SetText("");
        Tick(s.Check1, {0, 7}, false);
        Tick(s.Check1, {1, 2, 4, 5, 6});
    });
}
BENCHMARK(BM_OrdersReport)->Unit(benchmark::kMillisecond);

// Report 26: every supplier payment of every type.
void BM_PaymentsReport(benchmark::State& state) {
    RunScreen<payables::SpayRep>(state, [](auto& s) {
        Dates(s.Text1, 0, 1);
        s.Text1(4).SetText("");
        s.Text1(5).SetText("");
        Tick(s.Check1, {0}, false);
        Tick(s.Check1, {1, 2, 3, 4, 5, 6});
    });
}
BENCHMARK(BM_PaymentsReport)->Unit(benchmark::kMillisecond);

// Report 24: every supplier invoice, finished or not, with and without its lines.
void BM_SupplierInvoiceReport(benchmark::State& state, bool lines) {
    RunScreen<payables::SupInvRep>(state, [lines](auto& s) {
        Dates(s.Text1, 0, 1);
        Tick(s.Check1, {4}, false);
        Tick(s.Check1, {0, 1});
        Tick(s.Check1, {2, 3}, lines);
    });
}
BENCHMARK_CAPTURE(BM_SupplierInvoiceReport, Invoices, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SupplierInvoiceReport, WithLines, true)->Unit(benchmark::kMillisecond);

// Report 36: every supplier adjustment.
void BM_SupplierAdjustments(benchmark::State& state) {
    RunScreen<purchasing::SAdjustRep>(state, [](auto& s) {
        Dates(s.Text1, 0, 1);
        Tick(s.Check1, {0, 3, 7}, false);
        Tick(s.Check1, {1, 2});
    });
}
BENCHMARK(BM_SupplierAdjustments)->Unit(benchmark::kMillisecond);

// Report 27: every direct expense of any account.
void BM_ExpensesReport(benchmark::State& state) {
    RunScreen<payables::ExpenseRep>(state, [](auto& s) {
        s.Text1(0).SetText("");
        Dates(s.Text1, 1, 2);
        s.Combo1.SetListIndex(0);
    });
}
BENCHMARK(BM_ExpensesReport)->Unit(benchmark::kMillisecond);

// --- General ledger -------------------------------------------------------------------------------

// Report 34 to December of this financial year, year to date: profit and loss, balance sheet and
// every ledger.
void BM_ProfitLoss(benchmark::State& state, int which) {
    RunScreen<ledger::ProfitL>(state, [which](auto& s) {
        s.Combo1.SetListIndex(11);
        s.Check1.SetValue(ui::vbChecked);
        s.Option1.SetValue(which == 0);
        s.Option2.SetValue(which == 1);
        s.Option5.SetValue(which == 2);
    });
}
BENCHMARK_CAPTURE(BM_ProfitLoss, ProfitLoss, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProfitLoss, BalanceSheet, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProfitLoss, AllLedgers, 2)->Unit(benchmark::kMillisecond);

// Report 35: the expenses of every ledger, collated with the postings; the postings of the first
// ledger with any.
void BM_PostingsReport(benchmark::State& state, bool postings) {
    RunScreen<ledger::PostRep>(state, [postings](auto& s) {
        Dates(s.Text1, 0, 1);
        s.Option1(postings ? 1 : 0).SetValue(true);
        s.Combo1.SetListIndex(postings ? 1 : 0);
        Tick(s.Check1, {0}, false);
        Tick(s.Check1, {1}, !postings);
    });
}
BENCHMARK_CAPTURE(BM_PostingsReport, ExpensesCollated, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PostingsReport, PostingsOneLedger, true)->Unit(benchmark::kMillisecond);

// Report 36: the Business Activity Statement of the five years, sales and purchases, every
// customer and supplier.
void BM_Bas(benchmark::State& state, bool purchases) {
    RunScreen<ledger::BASrep>(state, [purchases](auto& s) {
        Dates(s.Text1, 0, 1);
        s.Option2(purchases ? 1 : 0).SetValue(true);
        Tick(s.Check1, {0, 1}, false);
        Tick(s.Check1, {2, 3});
        s.Combo1.SetListIndex(0);
    });
}
BENCHMARK_CAPTURE(BM_Bas, Sales, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Bas, Purchases, true)->Unit(benchmark::kMillisecond);

} // namespace
