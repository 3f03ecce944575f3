/*
 * Collects clean-ups during the run and works through them at the end, before the status goes to
 * the interceptor or to exit.
 */
#include "program_end.h"

#include <cstdlib>
#include <vector>

namespace core {
namespace {

std::vector<std::function<void()>>& Cleanups() {
    // Built at first use, so registering works even from another file's static initialisation.
    static std::vector<std::function<void()>> list;
    return list;
}

std::function<void(int)>& Interceptor() {
    static std::function<void(int)> handler;
    return handler;
}

} // namespace

void AtProgramEnd(std::function<void()> cleanup) { Cleanups().push_back(std::move(cleanup)); }

void InterceptProgramEnd(std::function<void(int status)> handler) { Interceptor() = std::move(handler); }

void EndProgram(int status) {
    auto& list = Cleanups();
    for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
    if (Interceptor()) {
        Interceptor()(status);
        return;
    }
    std::exit(status);
}

} // namespace core
