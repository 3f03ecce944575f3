#pragma once

namespace jobs {

// Registers the screens of framing jobs and tasks with the screen registry.
void RegisterScreens();

} // namespace jobs
