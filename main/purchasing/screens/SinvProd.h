#pragma once
// The product lines of the supplier invoice being entered: the order product editor without the
// carton figures, where every add appends. It works on the invoice screen's Product (slot 2) and
// hands the lines back in ProductLines whenever it closes; it writes no table.
#include "OrdProds.h"

namespace purchasing {

class SinvProd : public OrdProds {
  public:
    SinvProd();

  protected:
    void F3Search() override;
    std::string F4Search() override;
};

} // namespace purchasing
