#include "mapped_copy.h"

#include <atomic>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <mutex>

namespace table {
namespace {

// Where a SIGBUS raised by the copy under way on this thread returns to.
thread_local sigjmp_buf* armed = nullptr;
// The action that was in place for SIGBUS before ours: faults outside our copies go to it.
struct sigaction before;

void OnBusError(int signal, siginfo_t* info, void* context) {
    if (sigjmp_buf* jump = armed) {
        armed = nullptr;
        siglongjmp(*jump, 1);
    }
    if (before.sa_flags & SA_SIGINFO) {
        if (before.sa_sigaction) before.sa_sigaction(signal, info, context);
    } else if (before.sa_handler == SIG_DFL) {
        // The fault comes again on return, and the default action ends the program as before.
        sigaction(SIGBUS, &before, nullptr);
    } else if (before.sa_handler != SIG_IGN) {
        before.sa_handler(signal);
    }
}

void Install() {
    struct sigaction ours {};
    ours.sa_sigaction = OnBusError;
    sigemptyset(&ours.sa_mask);
    // Not blocked while the handler runs: the jump out of it then leaves the mask as it was without
    // a call to put it back (sigsetjmp saving the mask would cost a call every copy).
    ours.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigaction(SIGBUS, &ours, &before);
}

} // namespace

bool MappedCopy(void* to, const void* from, size_t n) {
    static std::once_flag installed;
    std::call_once(installed, Install);
    sigjmp_buf jump;
    if (sigsetjmp(jump, 0) != 0) return false;
    armed = &jump;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memcpy(to, from, n);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    armed = nullptr;
    return true;
}

} // namespace table
