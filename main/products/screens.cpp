#include "screens.h"

#include "core/screen_registry.h"
#include "main/products/ProdSrch.h"

namespace products {

void RegisterScreens() {
    core::RegisterScreen<ProdSrch>("ProdSrch");
}

} // namespace products
