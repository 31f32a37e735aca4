/*
 * Runs a routine once per flag; callers arriving meanwhile spin until it has finished. The routine
 * must not use its own flag, or it waits for itself.
 */
#include <cstdint>

#include "hx_atomic.h"
#include "hx_thread.h"

namespace {

constexpr uint8_t kRunning = 1;
constexpr uint8_t kDone = 2;

}  // namespace

void hx_thread_once(_HXOnceFlag* flag, HXOnceRoutine routine) {
  for (;;) {
    uint8_t seen;
    hx_atomic_load_impl_8(flag, &seen);
    if (seen == kRunning) continue;
    if (seen == kDone) return;
    if (!hx_atomic_compare_exchange_impl_8(flag, &seen, &kRunning)) continue;
    routine();
    // Published only after the routine returns, so whoever sees kDone also sees its effects.
    hx_atomic_store_impl_8(flag, &kDone);
    return;
  }
}
