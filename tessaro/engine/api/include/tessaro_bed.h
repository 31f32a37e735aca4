/* Bed: a multichannel input of a context, one interleaved float32 stream in a channel layout.
 *
 * A speaker bed (layouts 0 to 8 of tessaro_layout, at most 8 channels) becomes one mono point
 * source per channel, placed at a fixed offset from the listener's position (offsets follow the
 * listener's position, not its orientation); an ambisonic bed (layouts 9 to 13, a square channel
 * count up to 169 for order 12, FuMa at most 16 channels) becomes one ambisonic input of the
 * renderer. Stream converters
 * take each element's channels out of the interleaved input.
 *
 * Frame, units and the change-only rule of the setters as in tessaro_listener.h. Writing and the
 * process cycle as for a source (tessaro_source.h): at most the buffer space per cycle, the rest
 * of a longer write is dropped; without a renderer writes store nothing and only advance the
 * write position.
 *
 * Default speaker offsets, metres from the listener, c = 0.8660254, s = 0.50000006:
 * FL (-0.5, 0, -c), FR (0.5, 0, -c), C (0, 0, -1), LFE (0, -1, -1), BL (-s, 0, c),
 * BR (s, 0, c), SL (-c, 0, s), SR (c, 0, s), in the order of the layout's name
 * (5.1: FL FR C LFE BL BR; 7.1: FL FR C LFE BL BR SL SR); layout 0 starts at (0, 0, 0).
 *
 * Threads: no locks; see tessaro_context.h. The block cycle allocates nothing. */
#ifndef TESSARO_BED_H
#define TESSARO_BED_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "tessaro_export.h"
#include "tessaro_format.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tessaro_context tessaro_context;
typedef struct tessaro_bed tessaro_bed;

/* Speaker elements of a bed. */
#define TESSARO_BED_MAX_SPEAKERS 8

/* Returns null, creating nothing, when the layout is above 13, the channel count is 0, a
 * speaker bed has more than 8 channels or (layouts 1 to 8) not the layout's speaker count, an
 * ambisonic bed's channel count is not a square up to 169 (FuMa: 1, 4, 9 or 16), or memory runs
 * out. */
TESSARO_EXPORT tessaro_bed* tessaro_bed_create(tessaro_context* context, uint32_t channels,
                                               uint32_t layout);
/* Destroys the renderer elements and frees the bed; null does nothing. */
TESSARO_EXPORT void tessaro_bed_destroy(tessaro_bed* bed);

TESSARO_EXPORT tessaro_context* tessaro_bed_context(const tessaro_bed* bed);

/* Default true; a disabled bed is muted. */
TESSARO_EXPORT bool tessaro_bed_enabled(const tessaro_bed* bed);
TESSARO_EXPORT void tessaro_bed_set_enabled(tessaro_bed* bed, bool enabled);

/* Offset of channel index, metres. (0, 0, 0) for an ambisonic bed or an index at or beyond the
 * channel count; setting such an index changes nothing. */
TESSARO_EXPORT void tessaro_bed_speaker_offset(const tessaro_bed* bed, uint32_t index, float* x,
                                               float* y, float* z);
TESSARO_EXPORT void tessaro_bed_set_speaker_offset(tessaro_bed* bed, uint32_t index, float x,
                                                   float y, float z);

/* Linear, default 1; the renderer refuses gains outside 0..10 without report. */
TESSARO_EXPORT float tessaro_bed_input_gain(const tessaro_bed* bed);
TESSARO_EXPORT void tessaro_bed_set_input_gain(tessaro_bed* bed, float gain);

/* Fills *format with {context rate, f32, little-endian, 0, channels, layout} (rate 0 without a
 * context) and returns format. */
TESSARO_EXPORT tessaro_format* tessaro_bed_buffer_format(tessaro_format* format,
                                                         const tessaro_bed* bed);
/* Frames still writable in this cycle, never below 0. */
TESSARO_EXPORT size_t tessaro_bed_buffer_space(const tessaro_bed* bed);
/* samples: frames x channels interleaved floats. */
TESSARO_EXPORT void tessaro_bed_buffer_write(tessaro_bed* bed, const float* samples, size_t frames);
TESSARO_EXPORT void tessaro_bed_buffer_write_silence(tessaro_bed* bed, size_t frames);
TESSARO_EXPORT void tessaro_bed_buffer_reset(tessaro_bed* bed);

#ifdef __cplusplus
}
#endif

#endif
