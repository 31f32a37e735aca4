/* Source: one mono input of a context, rendered as a point source.
 *
 * Frame, units and the change-only rule of the setters as in tessaro_listener.h. A context has
 * any number of sources, kept in creation order. Each source is bound to a renderer source while
 * the context's listener has a renderer; before that, and after its context was destroyed, it
 * keeps its settings and its writes are dropped.
 *
 * Input: one buffer of the context's buffer size per process cycle, mono float32 in native byte
 * order. tessaro_context_process rewinds an enabled source to the start of its buffer; a disabled
 * source keeps its write position, so its caller resets it.
 *
 * Values the renderer refuses are stored but not applied and not reported: a gain outside
 * 0..10, a negative or NaN distance, a NaN or infinite position, a position at the room's centre
 * (the renderer keeps the source where it was, 1 m ahead at binding).
 *
 * Threads: no locks; see tessaro_context.h. The block cycle allocates nothing. */
#ifndef TESSARO_SOURCE_H
#define TESSARO_SOURCE_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "tessaro_export.h"
#include "tessaro_format.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tessaro_context tessaro_context;
typedef struct tessaro_source tessaro_source;

/* Distance laws of tessaro_source_set_distance_rolloff_type. */
#define TESSARO_ROLLOFF_NONE 0
#define TESSARO_ROLLOFF_LINEAR 1
#define TESSARO_ROLLOFF_INVERSE_DISTANCE 2

/* Priority that renders a source straight to the ears with the nearest measured HRIR pair
 * instead of through the ambisonic stream. */
#define TESSARO_PRIORITY_BINAURAL_DIRECT 10

/* A source with the defaults below, appended to the context's sources. Null when memory runs
 * out. */
TESSARO_EXPORT tessaro_source* tessaro_source_create(tessaro_context* context);
/* Destroys the renderer source and frees the source; null does nothing. */
TESSARO_EXPORT void tessaro_source_destroy(tessaro_source* source);

TESSARO_EXPORT tessaro_context* tessaro_source_context(const tessaro_source* source);

/* Default true; a disabled source is muted. */
TESSARO_EXPORT bool tessaro_source_enabled(const tessaro_source* source);
TESSARO_EXPORT void tessaro_source_set_enabled(tessaro_source* source, bool enabled);
/* Metres; default (0, 0, -1), one metre ahead of the origin. */
TESSARO_EXPORT void tessaro_source_position(const tessaro_source* source, float* x, float* y,
                                            float* z);
TESSARO_EXPORT void tessaro_source_set_position(tessaro_source* source, float x, float y, float z);
/* Stored only; default (0, 0, 0, 1). */
TESSARO_EXPORT void tessaro_source_orientation(const tessaro_source* source, float* x, float* y,
                                               float* z, float* w);
TESSARO_EXPORT void tessaro_source_set_orientation(tessaro_source* source, float x, float y,
                                                   float z, float w);
/* Linear, default 1. */
TESSARO_EXPORT float tessaro_source_input_gain(const tessaro_source* source);
TESSARO_EXPORT void tessaro_source_set_input_gain(tessaro_source* source, float gain);
/* One of TESSARO_ROLLOFF_*, default inverse distance; other values reach nothing. */
TESSARO_EXPORT int32_t tessaro_source_distance_rolloff_type(const tessaro_source* source);
TESSARO_EXPORT void tessaro_source_set_distance_rolloff_type(tessaro_source* source, int32_t type);
/* Metres; defaults 1 and 500. A maximum below the minimum acts as the minimum. */
TESSARO_EXPORT float tessaro_source_rolloff_min_distance(const tessaro_source* source);
TESSARO_EXPORT void tessaro_source_set_rolloff_min_distance(tessaro_source* source, float metres);
TESSARO_EXPORT float tessaro_source_rolloff_max_distance(const tessaro_source* source);
TESSARO_EXPORT void tessaro_source_set_rolloff_max_distance(tessaro_source* source, float metres);
/* Default 0; TESSARO_PRIORITY_BINAURAL_DIRECT or any other value. A change re-creates the
 * renderer source. */
TESSARO_EXPORT int16_t tessaro_source_priority(const tessaro_source* source);
TESSARO_EXPORT void tessaro_source_set_priority(tessaro_source* source, int16_t priority);

/* {context rate, f32, little-endian, 0, 1 channel, layout 1 mono}; rate 0 without a context. */
TESSARO_EXPORT tessaro_format tessaro_source_buffer_format(const tessaro_source* source);
/* Frames that still fit in this cycle: the frames rendered per call (the buffer size, or the
 * renderer's length while it refuses that size; see tessaro_context.h) minus the write position,
 * never below 0. */
TESSARO_EXPORT size_t tessaro_source_buffer_space(const tessaro_source* source);
/* Copies at most tessaro_source_buffer_space frames and advances the write position by the
 * frames taken; the rest of a longer request is dropped. */
TESSARO_EXPORT void tessaro_source_buffer_write(tessaro_source* source, const float* samples,
                                                size_t frames);
TESSARO_EXPORT void tessaro_source_buffer_write_silence(tessaro_source* source, size_t frames);
/* Write position 0. */
TESSARO_EXPORT void tessaro_source_buffer_reset(tessaro_source* source);

#ifdef __cplusplus
}
#endif

#endif
