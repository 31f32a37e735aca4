/* Listener: the ears of a context and the owner of its renderer.
 *
 * Frame of the top interface: metres, x right, y up, z backwards (the listener faces -z).
 * Orientations are quaternions (x, y, z, w), identity (0, 0, 0, 1). Gains are linear.
 *
 * A context has at most one listener. The renderer exists while the listener has an HRTF handle
 * with a valid set and the context's order (1..12), rate (22050..96000 Hz) and buffer size
 * (128 frames or more) suit it; setting such a handle creates it and binds every bed, source and
 * room of the context; setting another valid handle switches sets; setting null destroys it.
 *
 * Output: interleaved float32 in native byte order, the listener's channel count per frame; the
 * binaural renderer produces two channels, so a listener that is read has 2 channels (layout 2).
 * The output belongs to the renderer and holds one buffer of the context's buffer size.
 *
 * Setters store the value and forward it only when it changed (floats compare ordered-equal per
 * component, so a NaN always counts as a change). Values the renderer refuses (an output gain
 * outside 0..10, a quaternion not of unit length, a position outside an enabled room, a NaN or
 * infinite position or orientation) are stored but not applied, and nothing is reported.
 *
 * A listener whose context was destroyed keeps its settings, renders nothing and reads nothing.
 * Threads: no locks; see tessaro_context.h. The block cycle allocates nothing. */
#ifndef TESSARO_LISTENER_H
#define TESSARO_LISTENER_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "tessaro_export.h"
#include "tessaro_format.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tessaro_context tessaro_context;
typedef struct tessaro_listener tessaro_listener;
typedef struct tessaro_hrtf tessaro_hrtf;

/* channels and layout (tessaro_layout) describe the output buffer. For layouts 1 to 8 the
 * channel count must be the layout's speaker count, for every layout at most 169 (an order-12
 * stream); layouts 0 to 8 carry a table of speaker offsets (all zero for layout 0), layouts 9 to
 * 13 none. Returns null when the context already has a listener, when channels and layout do not
 * fit together, or when memory runs out. */
TESSARO_EXPORT tessaro_listener* tessaro_listener_create(tessaro_context* context,
                                                         uint32_t channels, uint32_t layout);
/* Destroys the renderer (if any) and frees the listener; the HRTF handle stays. Null does
 * nothing. */
TESSARO_EXPORT void tessaro_listener_destroy(tessaro_listener* listener);

TESSARO_EXPORT tessaro_context* tessaro_listener_context(const tessaro_listener* listener);

/* Default true. A disabled listener is skipped by tessaro_context_process. */
TESSARO_EXPORT bool tessaro_listener_enabled(const tessaro_listener* listener);
TESSARO_EXPORT void tessaro_listener_set_enabled(tessaro_listener* listener, bool enabled);

/* Not owned. Compared by address. */
TESSARO_EXPORT tessaro_hrtf* tessaro_listener_hrtf(const tessaro_listener* listener);
TESSARO_EXPORT void tessaro_listener_set_hrtf(tessaro_listener* listener, tessaro_hrtf* hrtf);

/* Offset of speaker index from the listener, metres. (0, 0, 0) without a table or for an index
 * at or beyond the channel count; setting such an index, or any index without a table, does
 * nothing. */
TESSARO_EXPORT void tessaro_listener_speaker_offset(const tessaro_listener* listener,
                                                    uint32_t index, float* x, float* y, float* z);
TESSARO_EXPORT void tessaro_listener_set_speaker_offset(tessaro_listener* listener, uint32_t index,
                                                        float x, float y, float z);

/* True while the listener's renderer exists and its HRTF set has filters for the context's order
 * and rate. False without a renderer (no valid set, a setting it cannot take, a destroyed
 * context) and when the set lacks those filters (an order or a rate it was not made for, such as
 * 24000 Hz for the default set): the renderer then exists and every source except a
 * binaural-direct one is silent. Null gives false. */
TESSARO_EXPORT bool tessaro_listener_is_rendering(const tessaro_listener* listener);

/* Default (0, 0, 0). */
TESSARO_EXPORT void tessaro_listener_position(const tessaro_listener* listener, float* x, float* y,
                                              float* z);
TESSARO_EXPORT void tessaro_listener_set_position(tessaro_listener* listener, float x, float y,
                                                  float z);
/* Default (0, 0, 0, 1). */
TESSARO_EXPORT void tessaro_listener_orientation(const tessaro_listener* listener, float* x,
                                                 float* y, float* z, float* w);
TESSARO_EXPORT void tessaro_listener_set_orientation(tessaro_listener* listener, float x, float y,
                                                     float z, float w);
/* Default 1. */
TESSARO_EXPORT float tessaro_listener_output_gain(const tessaro_listener* listener);
TESSARO_EXPORT void tessaro_listener_set_output_gain(tessaro_listener* listener, float gain);

/* {context rate, f32, little-endian, 0, channels, layout}; rate 0 without a context. */
TESSARO_EXPORT tessaro_format tessaro_listener_buffer_format(const tessaro_listener* listener);
/* Frames left to read in this cycle; 0 for a new listener, the buffer size after a process. */
TESSARO_EXPORT size_t tessaro_listener_buffer_size(const tessaro_listener* listener);
/* Copies at most tessaro_listener_buffer_size frames (frames x channels floats) into
 * destination and advances the read position by the frames copied; without a renderer nothing
 * is copied and the position still advances. Returns nothing; a longer request is cut short. */
TESSARO_EXPORT void tessaro_listener_buffer_read(tessaro_listener* listener, float* destination,
                                                 size_t frames);
/* Nothing left to read until the next process. */
TESSARO_EXPORT void tessaro_listener_buffer_reset(tessaro_listener* listener);

#ifdef __cplusplus
}
#endif

#endif
