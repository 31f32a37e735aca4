/* Stream format record shared by the converter, beds, listener and sources and the WAV files. */
#ifndef TESSARO_FORMAT_H
#define TESSARO_FORMAT_H

#include <stddef.h>
#include <stdint.h>

#include "tessaro_export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum tessaro_sample_type {
  TESSARO_SAMPLE_I8 = 0,
  TESSARO_SAMPLE_UI8 = 1,
  TESSARO_SAMPLE_I16 = 2,
  TESSARO_SAMPLE_UI16 = 3,
  TESSARO_SAMPLE_I24 = 4,
  TESSARO_SAMPLE_UI24 = 5,
  TESSARO_SAMPLE_I32 = 6,
  TESSARO_SAMPLE_UI32 = 7,
  TESSARO_SAMPLE_F32 = 8,
  TESSARO_SAMPLE_F64 = 9
} tessaro_sample_type;

#define TESSARO_SAMPLE_TYPE_COUNT 10

typedef enum tessaro_endianness {
  TESSARO_LITTLE_ENDIAN = 0,
  TESSARO_BIG_ENDIAN = 1
} tessaro_endianness;

typedef enum tessaro_layout {
  TESSARO_LAYOUT_CUSTOM = 0,
  TESSARO_LAYOUT_MONO = 1,
  TESSARO_LAYOUT_STEREO = 2,
  TESSARO_LAYOUT_2_1 = 3,
  TESSARO_LAYOUT_QUAD = 4,
  TESSARO_LAYOUT_5_0 = 5,
  TESSARO_LAYOUT_5_1 = 6,
  TESSARO_LAYOUT_7_0 = 7,
  TESSARO_LAYOUT_7_1 = 8,
  TESSARO_LAYOUT_FUMA = 9,
  TESSARO_LAYOUT_ACN_SN3D = 10,
  TESSARO_LAYOUT_ACN_N3D = 11,
  TESSARO_LAYOUT_SID_SN3D = 12,
  TESSARO_LAYOUT_SID_N3D = 13
} tessaro_layout;

#define TESSARO_LAYOUT_COUNT 14

/* 24 bytes, six 32-bit words in this order; passed and returned by value. The converter never
 * reads the sample rate; the reserved word is written as 0 wherever the engine fills a format. */
typedef struct tessaro_format {
  uint32_t sample_rate; /* Hz */
  uint32_t sample_type; /* tessaro_sample_type */
  uint32_t endianness;  /* tessaro_endianness */
  uint32_t reserved;
  uint32_t channels; /* samples per interleaved frame */
  uint32_t layout;   /* tessaro_layout */
} tessaro_format;

/* Bytes per sample of each tessaro_sample_type: 1, 1, 2, 2, 3, 3, 4, 4, 4, 8. */
TESSARO_EXPORT extern const size_t sample_type_sizes[TESSARO_SAMPLE_TYPE_COUNT];

static inline size_t tessaro_bytes_per_sample(uint32_t sample_type) {
  return sample_type_sizes[sample_type];
}

#ifdef __cplusplus
}
#endif

#endif
