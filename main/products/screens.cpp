/*
 * Registers the product screens with the core screen registry, each under a name equal to its
 * class name.
 */
#include "screens.h"

#include "core/screens/screen_registry.h"
#include "main/products/BulkPic.h"
#include "main/products/ProdList.h"
#include "main/products/ProdSrch.h"
#include "main/products/Product.h"
#include "main/products/ProductGrp.h"

namespace products {

void RegisterScreens() {
    core::RegisterScreen<ProdSrch>("ProdSrch");
    core::RegisterScreen<ProductGrp>("ProductGrp");
    core::RegisterScreen<Product>("Product");
    core::RegisterScreen<ProdList>("ProdList");
    core::RegisterScreen<BulkPic>("BulkPic");
}

} // namespace products
