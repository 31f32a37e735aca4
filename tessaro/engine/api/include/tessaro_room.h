/* Room: a rectangular room around a context's listener, giving early reflections, a
 * reverberation tail and a shifted origin for every position.
 *
 * Frame and the change-only rule of the setters as in tessaro_listener.h. A context has at most
 * one room. While the room is enabled and the context has a renderer, the renderer holds a room
 * record with the room's size (width = size z, length = size x, height = size y in the renderer's
 * ahead/left/up axes), reflection factor and reverb mix, with early reflections on. Disabling the
 * room removes that record; enabling it installs a fresh one with the current values.
 *
 * Nothing is checked: a negative size, or a factor or mix outside 0..1, is stored and refused by
 * the renderer, which keeps its previous values. While a room is enabled the renderer refuses a
 * listener position that is not strictly inside the box.
 *
 * Presets: 0 size (6, 2.5, 8), factor 0.6, mix 0.04; 1 size (12, 4, 20), factor 0.6, mix 0.1;
 * any other value keeps the defaults (size (1, 1, 1), factor 0.5, mix 0).
 *
 * Threads: no locks; see tessaro_context.h. */
#ifndef TESSARO_ROOM_H
#define TESSARO_ROOM_H

#include <stdbool.h>
#include <stdint.h>

#include "tessaro_export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tessaro_context tessaro_context;
typedef struct tessaro_room tessaro_room;

/* Null when the context already has a room or memory runs out. */
TESSARO_EXPORT tessaro_room* tessaro_room_create(tessaro_context* context, int32_t preset);
/* Removes the room record from the renderer and frees the room; positions already sent keep
 * the room's offset until each is set again. Null does nothing. */
TESSARO_EXPORT void tessaro_room_destroy(tessaro_room* room);

TESSARO_EXPORT tessaro_context* tessaro_room_context(const tessaro_room* room);

/* Default true. */
TESSARO_EXPORT bool tessaro_room_enabled(const tessaro_room* room);
TESSARO_EXPORT void tessaro_room_set_enabled(tessaro_room* room, bool enabled);
/* On a change: stores the preset, applies its values and sends size, factor and mix (also for
 * a preset without values). */
TESSARO_EXPORT int32_t tessaro_room_preset(const tessaro_room* room);
TESSARO_EXPORT void tessaro_room_set_preset(tessaro_room* room, int32_t preset);
/* Writes the stored preset's values into the room without sending them. */
TESSARO_EXPORT void tessaro_room_apply_preset(tessaro_room* room);

/* Centre of the room, metres; default (0, 0, 0). Moving it re-sends every position. */
TESSARO_EXPORT void tessaro_room_position(const tessaro_room* room, float* x, float* y, float* z);
TESSARO_EXPORT void tessaro_room_set_position(tessaro_room* room, float x, float y, float z);
/* Extent along x, y, z, metres. */
TESSARO_EXPORT void tessaro_room_size(const tessaro_room* room, float* x, float* y, float* z);
TESSARO_EXPORT void tessaro_room_set_size(tessaro_room* room, float x, float y, float z);
/* Wall reflection coefficient, meaningful 0..1. */
TESSARO_EXPORT float tessaro_room_reflection_factor(const tessaro_room* room);
TESSARO_EXPORT void tessaro_room_set_reflection_factor(tessaro_room* room, float factor);
/* Reverberation level, meaningful 0..1. */
TESSARO_EXPORT float tessaro_room_reverb_mix(const tessaro_room* room);
TESSARO_EXPORT void tessaro_room_set_reverb_mix(tessaro_room* room, float mix);

#ifdef __cplusplus
}
#endif

#endif
