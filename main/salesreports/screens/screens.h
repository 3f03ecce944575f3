#pragma once

namespace salesreports {

// Registers the invoice and quote report screens under their names.
void RegisterScreens();

} // namespace salesreports
