/*
 * Keeps one pending error code per thread: raising overwrites it, and reading it also clears it.
 * Each function that touches the slot first runs the one-time init, so any of them may be called
 * first.
 */
#include <cstdint>

#include "hx_error.h"
#include "hx_thread.h"

namespace {

_HXOnceFlag g_error_flag_once = HX_ONCE_INIT;
_HXThreadLocal g_error_flag;

// The key lives as long as the process: a thread's code is a plain value, nothing to free.
void init_error_flag() { hx_thread_local_init(&g_error_flag, nullptr); }

// The code is stored in the pointer itself. Going through uint32_t keeps a negative code from
// being sign-extended: -1 travels as 0xFFFFFFFF and is cast back to -1.
void store_code(int code) {
  hx_thread_local_set(&g_error_flag, reinterpret_cast<const void*>(
                                         static_cast<uintptr_t>(static_cast<uint32_t>(code))));
}

}  // namespace

void hx_raise_error(int code) {
  hx_thread_once(&g_error_flag_once, init_error_flag);
  store_code(code);
}

int hx_get_error(void) {
  hx_thread_once(&g_error_flag_once, init_error_flag);
  const auto code =
      static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hx_thread_local_get(&g_error_flag)));
  if (code != 0) store_code(0);
  return static_cast<int>(code);
}

void hx_reset_error(void) {
  hx_thread_once(&g_error_flag_once, init_error_flag);
  store_code(0);
}

const char* hx_get_error_string(int code) { return code == 0 ? "No Error" : ""; }
