#include "catalogue.h"

namespace records {

const std::vector<const Layout*>& AllTables() {
    static const std::vector<const Layout*> tables = {};
    return tables;
}

} // namespace records
