#pragma once
// The service lines of the supplier invoice being entered: the order service editor over the
// invoice screen's ServDes (slot 5) and genled (slot 15); the lines go back in ServiceLines
// whenever it closes.
#include "OrdServs.h"

namespace purchasing {

class SinvServ : public OrdServs {
  public:
    SinvServ();
    void Form_Load() override;

  protected:
    void F3Search() override;
    void F4Search() override;
    void AfterHandBack() override;
    // Leaving the quantity with no whole number in it gives 1.
    void Text1_LostFocus(int Index) override;
};

} // namespace purchasing
