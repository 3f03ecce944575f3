#pragma once
// Start-up of the import program: the data folder, today's date and GST rate, the table library,
// then the import screen until it closes.
namespace data_import {

// Registers the screens the import program opens by name.
void RegisterScreens();

// The whole run; returns when the import screen has closed (or the data folder could not be used).
void Main();

} // namespace data_import
