/* Stream converter: turns blocks of interleaved frames of one tessaro_format into another
 * (sample type, byte order, channel arrangement). It never resamples; the sample rates travel in
 * the formats and are not read.
 *
 * Channel arrangement, as the kernel sees it, in this order of precedence:
 *   gains (with a map): output j = encode(decode(input map[j]) * gains[j]);
 *   matrix:             output j = encode(sum over k of decode(input k) * matrix[j * C_in + k]);
 *   map:                output j = input map[j], converted (raw copy or byte reversal when the
 *                       two sample types agree);
 *   none:               nothing is written.
 * Between decoding and encoding a sample is a single-precision float, full scale -1.0 <= x < 1.0.
 * Encoding truncates toward zero and wraps, it never clips: +1.0 stores the lowest code (i16
 * -32768, ui16 0). A NaN, or a value whose truncation does not fit the 32-bit (64-bit for ui24
 * and ui32) working integer, stores the low bits of that integer's most negative value.
 * Map entries: 0 or above name an input channel; -1 writes all bytes of the output sample as 0
 * (for unsigned types that is the lowest code, not the zero level); -2 and below leave the output
 * sample as it was.
 *
 * Ownership: the converter owns its record and its three arrays (hx_malloc / hx_free); arrays
 * handed in are copied. Threads: no locks and no thread state; processing only reads the record,
 * and the caller must not change a converter while another thread processes with it. Nothing
 * reports an error. */
#ifndef TESSARO_CONVERTER_H
#define TESSARO_CONVERTER_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "tessaro_export.h"
#include "tessaro_format.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tessaro_converter tessaro_converter;

/* Converts frames interleaved frames from input[0] to output[0]; only the first pointer of each
 * array is used and neither is written back. No buffer alignment is required. */
typedef void (*tessaro_convert_func)(const tessaro_converter* converter, void* const* output,
                                     const void* const* input, size_t frames);

struct tessaro_converter {
  tessaro_format input_format;
  tessaro_format output_format;
  int32_t* channel_map;  /* output channels entries, or null */
  float* channel_matrix; /* output channels x input channels, one row per output, or null */
  float* gains;          /* output channels entries, only together with a map, or null */
  tessaro_convert_func func;
};

/* Copies both formats, runs the layout set-up (tessaro_converter_init) and selects the kernel.
 * Returns null only when the record cannot be allocated. A sample type above 9 or a byte order
 * above 1 leaves the converter writing nothing at all; a layout above 13 has no set-up, so
 * nothing is written until a map or a matrix is set. */
TESSARO_EXPORT tessaro_converter* tessaro_converter_create(tessaro_format input,
                                                           tessaro_format output);
/* Frees the arrays and the record; null does nothing. */
TESSARO_EXPORT void tessaro_converter_destroy(tessaro_converter* converter);

/* Copies one entry per output channel into the map (reusing an existing one), drops matrix and
 * gains and re-selects the kernel. An entry naming an input channel at or beyond the input
 * channel count is stored as -1, so the output channel stays silent instead of reading outside
 * the frame. */
TESSARO_EXPORT void tessaro_converter_set_channel_map(tessaro_converter* converter,
                                                      const int32_t* map);
/* Copies output channels x input channels elements into the matrix (reusing an existing one),
 * drops map and gains and re-selects the kernel. */
TESSARO_EXPORT void tessaro_converter_set_channel_matrix(tessaro_converter* converter,
                                                         const float* matrix);

/* output[0] has room for frames x output channels samples of the output type; input[0] holds
 * frames x input channels samples of the input type. Allocates nothing. */
TESSARO_EXPORT void tessaro_converter_process(const tessaro_converter* converter,
                                              void* const* output, const void* const* input,
                                              size_t frames);

/* Stores the kernel selected by the two sample types and byte orders. */
TESSARO_EXPORT void tessaro_converter_set_func(tessaro_converter* converter);

/* Layout set-ups. tessaro_converter_init discards any map, matrix and gains, then runs the
 * set-up of the (input layout, output layout) pair: the copy set-up for equal layouts 1 to 13,
 * one of the twenty ambisonic set-ups between two different ambisonic layouts (9 to 13), none
 * otherwise. Each set-up leaves a map of one entry per output channel (-1 where no input channel
 * feeds it) and, when the normalisation changes, gains; never a matrix. Ambisonic set-ups convert
 * orders 0 to the smaller of the two orders, order = (int)sqrt(channels) - 1; FuMa stops at
 * order 3. Calling a set-up again reuses its arrays. */
TESSARO_EXPORT void tessaro_converter_init(tessaro_converter* converter);

/* Makes sure the requested arrays exist (map and gains: output channels entries, matrix: output x
 * input channels). New map entries start at -1, new matrix and gain elements at 0; arrays already
 * present keep their contents. */
TESSARO_EXPORT void tessaro_converter_init_alloc(tessaro_converter* converter, bool want_map,
                                                 bool want_matrix, bool want_gains);

/* Output channel j reads input channel j below the smaller channel count; the rest are -1. */
TESSARO_EXPORT void tessaro_converter_init_copy(tessaro_converter* converter);

TESSARO_EXPORT void tessaro_converter_init_fuma_fuma_to_acn_sn3d(tessaro_converter* converter);
TESSARO_EXPORT void tessaro_converter_init_fuma_fuma_to_acn_n3d(tessaro_converter* converter);
TESSARO_EXPORT void tessaro_converter_init_fuma_fuma_to_sid_sn3d(tessaro_converter* converter);
TESSARO_EXPORT void tessaro_converter_init_fuma_fuma_to_sid_n3d(tessaro_converter* converter);
TESSARO_EXPORT void tessaro_converter_init_acn_sn3d_to_fuma_fuma(tessaro_converter* converter);
TESSARO_EXPORT void tessaro_converter_init_acn_sn3d_to_acn_n3d(tessaro_converter* converter);
TESSARO_EXPORT void tessaro_converter_init_acn_sn3d_to_sid_sn3d(tessaro_converter* converter);
TESSARO_EXPORT void tessaro_converter_init_acn_sn3d_to_sid_n3d(tessaro_converter* converter);
TESSARO_EXPORT void tessaro_converter_init_acn_n3d_to_fuma_fuma(tessaro_converter* converter);
TESSARO_EXPORT void tessaro_converter_init_acn_n3d_to_acn_sn3d(tessaro_converter* converter);
TESSARO_EXPORT void tessaro_converter_init_acn_n3d_to_sid_sn3d(tessaro_converter* converter);
TESSARO_EXPORT void tessaro_converter_init_acn_n3d_to_sid_n3d(tessaro_converter* converter);
TESSARO_EXPORT void tessaro_converter_init_sid_sn3d_to_fuma_fuma(tessaro_converter* converter);
TESSARO_EXPORT void tessaro_converter_init_sid_sn3d_to_acn_sn3d(tessaro_converter* converter);
TESSARO_EXPORT void tessaro_converter_init_sid_sn3d_to_acn_n3d(tessaro_converter* converter);
TESSARO_EXPORT void tessaro_converter_init_sid_sn3d_to_sid_n3d(tessaro_converter* converter);
TESSARO_EXPORT void tessaro_converter_init_sid_n3d_to_fuma_fuma(tessaro_converter* converter);
TESSARO_EXPORT void tessaro_converter_init_sid_n3d_to_acn_sn3d(tessaro_converter* converter);
TESSARO_EXPORT void tessaro_converter_init_sid_n3d_to_acn_n3d(tessaro_converter* converter);
TESSARO_EXPORT void tessaro_converter_init_sid_n3d_to_sid_sn3d(tessaro_converter* converter);

#ifdef __cplusplus
}
#endif

#endif
