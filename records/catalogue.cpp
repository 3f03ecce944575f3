#include "catalogue.h"

#include "genled.h"

namespace records {

const std::vector<const Layout*>& AllTables() {
    static const std::vector<const Layout*> tables = {
        &Genled,
    };
    return tables;
}

} // namespace records
