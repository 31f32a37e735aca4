/* Engine context: the root object of the engine's top interface.
 *
 * A context holds what everything rendered together shares (sample rate in Hz, buffer size in
 * frames per process call, ambisonic order) and knows the objects made in it: at most one
 * listener, at most one room, any number of beds and sources. It owns none of them; each is
 * destroyed by its own destroy function, before or after the context. Destroying the context
 * first takes down the renderer and every renderer object, then detaches the objects: they keep
 * their settings, render nothing and can still be destroyed.
 *
 * The renderer exists only while the listener has a valid HRTF set. Setters store the new value
 * and forward it to the renderer only when it differs from the stored one; the renderer may
 * refuse a value (a rate outside 22050..96000 Hz, an order outside 1..12, a buffer below 128 or
 * above 65536 frames) and keeps its previous one then, while the context reports the stored
 * value. Beds, sources and the listener then offer the frames the renderer renders per call.
 * Nothing in this interface reports an error.
 *
 * Threads: the engine takes no locks. A context and every object made in it are used by one
 * thread at a time; setters, creation and destruction never run during tessaro_context_process. */
#ifndef TESSARO_CONTEXT_H
#define TESSARO_CONTEXT_H

#include <stddef.h>
#include <stdint.h>

#include "hx_list.h"
#include "tessaro_export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tessaro_context tessaro_context;
typedef struct tessaro_listener tessaro_listener;

/* A context at sample_rate Hz and buffer_size frames, ambisonic order 4, without listener or
 * room. Null when the record cannot be allocated. Freed by tessaro_context_destroy. */
TESSARO_EXPORT tessaro_context* tessaro_context_create(uint32_t sample_rate, size_t buffer_size);
/* Destroys the renderer and its objects and detaches every object; null does nothing. */
TESSARO_EXPORT void tessaro_context_destroy(tessaro_context* context);

/* The listener, or null. */
TESSARO_EXPORT tessaro_listener* tessaro_context_listener(const tessaro_context* context);
/* The registries themselves (data pointers are tessaro_source* and tessaro_bed*, in creation
 * order); owned by the context, valid until it is destroyed, not to be changed by the caller. */
TESSARO_EXPORT _HXList* tessaro_context_sources(const tessaro_context* context);
TESSARO_EXPORT _HXList* tessaro_context_beds(const tessaro_context* context);

TESSARO_EXPORT uint32_t tessaro_context_sample_rate(const tessaro_context* context);
TESSARO_EXPORT void tessaro_context_set_sample_rate(tessaro_context* context, uint32_t rate);
/* Frames per process call. Changing it rewinds every bed and source (enabled or not) and leaves
 * nothing to read from the listener. */
TESSARO_EXPORT size_t tessaro_context_buffer_size(const tessaro_context* context);
TESSARO_EXPORT void tessaro_context_set_buffer_size(tessaro_context* context, size_t frames);
TESSARO_EXPORT uint16_t tessaro_context_hoa_order(const tessaro_context* context);
/* Only the low 16 bits of order are kept (65542 is taken as 6). */
TESSARO_EXPORT void tessaro_context_set_hoa_order(tessaro_context* context, int order);

/* One render cycle: rewinds every enabled bed and source; when the listener is enabled, rewinds
 * its output and, with a renderer, renders one buffer from the frames written since the last
 * call. A disabled listener neither renders nor rewinds. Allocates nothing. */
TESSARO_EXPORT void tessaro_context_process(tessaro_context* context);

#ifdef __cplusplus
}
#endif

#endif
