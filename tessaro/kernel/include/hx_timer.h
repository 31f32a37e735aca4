/* Clocks and stopwatch timers in microseconds.
 *
 * Kinds: HX_TIMER_PROCESS (CPU time of the process), HX_TIMER_THREAD (CPU time of the calling
 * thread), HX_TIMER_MONOTONIC (monotonic time since the clock's origin); any other kind reads 0.
 * Ticks become microseconds as ticks * numerator / denominator; all tick arithmetic is unsigned
 * 64-bit and wraps. hx_timer_ticks, hx_timer_time_base and hx_timestamp may be called from any
 * thread; a _HXTimer is the caller's record and belongs to one thread. */
#ifndef HX_TIMER_H
#define HX_TIMER_H

#include <stdint.h>

#include "hx_export.h"

HX_EXTERN_C_BEGIN

#define HX_TIMER_PROCESS 0u
#define HX_TIMER_THREAD 1u
#define HX_TIMER_MONOTONIC 2u

typedef struct _HXTimeBase {
  uint64_t numerator;
  uint64_t denominator;
} _HXTimeBase;

typedef struct _HXTimer {
  uint32_t kind;
  unsigned char running;
  uint64_t numerator;
  uint64_t denominator;
  uint64_t accumulated; /* ticks of the finished intervals */
  uint64_t start;       /* ticks at the last start or reset */
} _HXTimer;

HX_EXPORT uint64_t hx_timer_ticks(uint32_t kind);
HX_EXPORT _HXTimeBase hx_timer_time_base(uint32_t kind);
/* Microseconds of the kind's clock now. */
HX_EXPORT uint64_t hx_timestamp(uint32_t kind);

/* A stopped timer with nothing accumulated. */
HX_EXPORT void hx_timer_init(_HXTimer* timer, uint32_t kind);
HX_EXPORT void hx_timer_destroy(_HXTimer* timer);
/* Ignored while running. */
HX_EXPORT void hx_timer_start(_HXTimer* timer);
/* Ignored while stopped. */
HX_EXPORT void hx_timer_stop(_HXTimer* timer);
/* Drops what was accumulated and restarts the current interval; the running state stays. */
HX_EXPORT void hx_timer_reset(_HXTimer* timer);
/* Microseconds accumulated, plus the current interval while running. */
HX_EXPORT uint64_t hx_timer_elapsed(const _HXTimer* timer);

HX_EXTERN_C_END

#endif
