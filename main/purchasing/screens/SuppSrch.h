#pragma once
// The supplier search: lists every supplier whose whole record holds one or two texts, prints the
// list, and hands the code of a clicked supplier back in PickedCode (left as the caller set it when
// none was picked). With SuppSrchCaller 0 it opens the supplier table into slot 1 itself;
// otherwise it works on the caller's table in slot 1 and leaves its code tag selected.
#include <functional>
#include <string>
#include <string_view>

#include "core/report/screens/found_list_search.h"

namespace purchasing {

class SuppSrch : public core::FoundListSearch {
  public:
    SuppSrch();
};

// Walks the supplier table of slot 1 along its selected code tag from code 000001 to the end and
// hands the found line of every record whose text, in upper case, contains `first` and, when
// `second` is not empty, `second` (both upper-cased, not trimmed).
void SearchSuppliers(std::string_view first, std::string_view second,
                     const std::function<void(const std::string& line)>& found);

} // namespace purchasing
