#pragma once
// A screen that cannot open (a table it needs is held by another workstation's run) gives its
// loading up by throwing LoadRefused from within Form_Load, once the user has been told: the form
// is left unloaded and is not shown, and whoever opened it goes on. Thrown only while
// LoadUnderWay() is not 0, so that it never crosses an event loop.
namespace ui {

struct LoadRefused {};

// The load of a form under way on this call stack (a number of its own for each load), or 0:
// none, or a form's event loop runs above it.
long LoadUnderWay();

} // namespace ui
