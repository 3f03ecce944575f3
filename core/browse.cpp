/*
 * Turns a browse button into a table move, going back to the end record when a step runs off.
 */
#include "browse.h"

#include "platform/table/table.h"

namespace core {

int BrowseTable(table::Data4* data, BrowseStep step) {
    int rc = table::r4success;
    switch (step) {
    case BrowseStep::First:
        return table::d4top(data);
    case BrowseStep::Last:
        return table::d4bottom(data);
    case BrowseStep::Next:
        rc = table::d4skip(data, 1);
        return rc == table::r4eof ? table::d4bottom(data) : rc;
    case BrowseStep::Previous:
        rc = table::d4skip(data, -1);
        // Any result but success goes to the top, not just the start of the file.
        return rc == table::r4success ? rc : table::d4top(data);
    }
    return rc;
}

} // namespace core
