#include "catalogue.h"

#include "genled.h"
#include "job.h"
#include "task.h"

namespace records {

const std::vector<const Layout*>& AllTables() {
    static const std::vector<const Layout*> tables = {
        &Genled,
        &Job,
        &Task,
    };
    return tables;
}

} // namespace records
