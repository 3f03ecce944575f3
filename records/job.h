#pragma once
// Job: one framing job (a customer's order, a stock job or the job of a quote). Its framed items
// are the Task records of the same job number.
#include "layout.h"

namespace records {

inline const Layout Job("Job", {
                                   {"JOBNUM", 'C', 8},
                                   {"JOBTYPE", 'C', 1},
                                   {"TAXCODE", 'C', 1},
                                   {"DATE", 'C', 8},
                                   {"DUEDATE", 'C', 8},
                                   {"CUSTCODE", 'C', 6},
                                   {"TRADE", 'C', 1},
                                   {"DISCOUNT", 'C', 8},
                                   {"TOTCOST", 'N', 8, 2},
                                   {"TOTEX", 'N', 8, 2},
                                   {"TOTGST", 'N', 8, 2},
                                   {"WKSHTNUM", 'C', 8},
                                   {"INVOICENUM", 'C', 8},
                               });

// Job.JOBTYPE
inline constexpr char kCustomerJob = '0';
inline constexpr char kStockJob = '1';
inline constexpr char kQuoteJob = '2';

// Job.CUSTCODE of a stock job.
inline constexpr const char* kStockCustomer = "*STOCK";

// Job.INVOICENUM (and Job.WKSHTNUM) of a stock job saved as finished.
inline constexpr const char* kFinishedStockJob = "99999999";

} // namespace records
