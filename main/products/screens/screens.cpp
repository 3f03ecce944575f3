/*
 * Ties each product screen class to the name it is opened by; RegisterScreens must run before such
 * a name is used, and a new screen needs its own line there.
 */
#include "screens.h"

#include "core/screens/screen_registry.h"
#include "main/products/screens/BulkPic.h"
#include "main/products/screens/ProdList.h"
#include "main/products/screens/ProdSrch.h"
#include "main/products/screens/Product.h"
#include "main/products/screens/ProductGrp.h"

namespace products {

void RegisterScreens() {
    core::RegisterScreen<ProdSrch>("ProdSrch");
    core::RegisterScreen<ProductGrp>("ProductGrp");
    core::RegisterScreen<Product>("Product");
    core::RegisterScreen<ProdList>("ProdList");
    core::RegisterScreen<BulkPic>("BulkPic");
}

} // namespace products
