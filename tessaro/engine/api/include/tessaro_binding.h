/* Binding layer (prefix mox_): mirrors the top-layer objects into the renderer.
 *
 * The top layer (tessaro_context.h, tessaro_listener.h, tessaro_source.h, tessaro_bed.h,
 * tessaro_room.h, tessaro_hrtf.h) calls exactly one of these after every create, destroy and
 * changed setting, and around every buffer transfer and process; no other caller needs them.
 * They keep no state of their own: the renderer objects live in the top-layer records.
 *
 * A context is bound while it has a listener with a renderer. Every operation on a listener,
 * source, bed or room does nothing for an object without context and, unless its line says
 * otherwise, nothing while the context is unbound. Positions go to the renderer as
 * (r.z - p.z, r.x - p.x, p.y - r.y) for a point p and the room's centre r ((0, 0, 0) without a
 * room); quaternions pass unchanged. Every low-interface call passes a null result pointer, so
 * values the renderer refuses are not reported.
 *
 * Threads: no locks; the caller of the top layer serialises everything. */
#ifndef TESSARO_BINDING_H
#define TESSARO_BINDING_H

#include <stddef.h>

#include "tessaro_export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tessaro_context tessaro_context;
typedef struct tessaro_listener tessaro_listener;
typedef struct tessaro_source tessaro_source;
typedef struct tessaro_bed tessaro_bed;
typedef struct tessaro_room tessaro_room;
typedef struct tessaro_hrtf tessaro_hrtf;

TESSARO_EXPORT void mox_context_create(tessaro_context* context);
/* Destroys the renderer and every renderer object of the context. */
TESSARO_EXPORT void mox_context_destroy(tessaro_context* context);
TESSARO_EXPORT void mox_context_update_sample_rate(tessaro_context* context);
/* Rewinds every bed and source, bound or not; bound: nothing left to read, new frame length. */
TESSARO_EXPORT void mox_context_update_buffer_size(tessaro_context* context);
TESSARO_EXPORT void mox_context_update_hoa_order(tessaro_context* context);
/* Rewinds enabled beds and sources; an enabled listener rewinds its output and renders. */
TESSARO_EXPORT void mox_context_process(tessaro_context* context);

/* Loads the handle's bytes as a renderer set (null descriptor when they are not valid). */
TESSARO_EXPORT void mox_hrtf_create(tessaro_hrtf* hrtf);
TESSARO_EXPORT void mox_hrtf_destroy(tessaro_hrtf* hrtf);

/* Creates the renderer when the listener has a valid HRTF and binds every object. */
TESSARO_EXPORT void mox_listener_create(tessaro_listener* listener);
/* With a renderer: switch sets, or destroy the renderer for null; without: create it. */
TESSARO_EXPORT void mox_listener_update_hrtf(tessaro_listener* listener);
TESSARO_EXPORT void mox_listener_update_enabled(tessaro_listener* listener);
/* Also re-places every bed's speakers. */
TESSARO_EXPORT void mox_listener_update_position(tessaro_listener* listener);
TESSARO_EXPORT void mox_listener_update_orientation(tessaro_listener* listener);
TESSARO_EXPORT void mox_listener_update_output_gain(tessaro_listener* listener);
/* Destroys every renderer object of the context, then the renderer. */
TESSARO_EXPORT void mox_listener_destroy(tessaro_listener* listener);
/* Copies frames x channels floats of the output from the read position; bound or not, nothing
 * without a renderer. The caller keeps the frames within the buffer. */
TESSARO_EXPORT void mox_listener_buffer_read(tessaro_listener* listener, float* destination,
                                             size_t frames);

TESSARO_EXPORT void mox_source_create(tessaro_source* source);
TESSARO_EXPORT void mox_source_update_enabled(tessaro_source* source);
TESSARO_EXPORT void mox_source_update_position(tessaro_source* source);
/* Sends nothing: the renderer has no source orientation. */
TESSARO_EXPORT void mox_source_update_orientation(tessaro_source* source);
TESSARO_EXPORT void mox_source_update_distance_rolloff_type(tessaro_source* source);
TESSARO_EXPORT void mox_source_update_rolloff_min_distance(tessaro_source* source);
TESSARO_EXPORT void mox_source_update_rolloff_max_distance(tessaro_source* source);
TESSARO_EXPORT void mox_source_update_input_gain(tessaro_source* source);
/* Re-creates the renderer source and sends all its settings again. */
TESSARO_EXPORT void mox_source_update_priority(tessaro_source* source);
TESSARO_EXPORT void mox_source_destroy(tessaro_source* source);
/* Copy into the renderer source's frame from the write position, bound or not; nothing without
 * a renderer source. The caller keeps the frames within the buffer. */
TESSARO_EXPORT void mox_source_buffer_write(tessaro_source* source, const float* samples,
                                            size_t frames);
TESSARO_EXPORT void mox_source_buffer_write_silence(tessaro_source* source, size_t frames);

TESSARO_EXPORT void mox_bed_create(tessaro_bed* bed);
TESSARO_EXPORT void mox_bed_update_enabled(tessaro_bed* bed);
TESSARO_EXPORT void mox_bed_update_position(tessaro_bed* bed);
/* Sends nothing. */
TESSARO_EXPORT void mox_bed_update_orientation(tessaro_bed* bed);
TESSARO_EXPORT void mox_bed_update_input_gain(tessaro_bed* bed);
TESSARO_EXPORT void mox_bed_destroy(tessaro_bed* bed);
/* Converts frames interleaved input frames into every element from the write position, bound or
 * not. The caller keeps the frames within the buffer. */
TESSARO_EXPORT void mox_bed_buffer_write(tessaro_bed* bed, const float* samples, size_t frames);
TESSARO_EXPORT void mox_bed_buffer_write_silence(tessaro_bed* bed, size_t frames);

TESSARO_EXPORT void mox_room_create(tessaro_room* room);
TESSARO_EXPORT void mox_room_update_enabled(tessaro_room* room);
/* Re-sends the position of every bed, every source and the listener. */
TESSARO_EXPORT void mox_room_update_position(tessaro_room* room);
TESSARO_EXPORT void mox_room_update_size(tessaro_room* room);
TESSARO_EXPORT void mox_room_update_reflection_factor(tessaro_room* room);
TESSARO_EXPORT void mox_room_update_reverb_mix(tessaro_room* room);
TESSARO_EXPORT void mox_room_destroy(tessaro_room* room);

#ifdef __cplusplus
}
#endif

#endif
