/* Records of the low interface (tessaro_low.h) that the renderer takes at its edges: the output
 * kind of a mixer, the channel convention of an ambisonic stream and the room record.
 *
 * Room record: metres in the renderer frame (x ahead, y to the left, z up), a box centred on the
 * renderer's origin. The low interface allocates and fills it (MOX_reverbCreate and the
 * MOX_reverb setters) and the caller owns it; a mixer it is installed in only borrows it: it
 * reads the fields whenever it needs them and only ever clears the four change flags, in
 * MOX_mixerSetReverb, which is how a change of an installed record takes effect. The record must
 * outlive its installation and is touched only on the thread that drives that mixer. */
#ifndef TESSARO_MOX_TYPES_H
#define TESSARO_MOX_TYPES_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
/* A C caller may pass any int where these enumerations are taken (the functions refuse values
 * outside them); a fixed underlying type makes every such value one the C++ side may hold. */
#define MOX_ENUM_TYPE : int32_t
#else
#define MOX_ENUM_TYPE
#endif

/* What a mixer writes into its output frame. */
typedef enum _MOX_Output MOX_ENUM_TYPE {
  MOX_OUTPUT_BINAURAL = 0, /* two ear signals, interleaved left, right */
  MOX_OUTPUT_AMBISONIC = 1 /* the rotated internal stream in one of the conventions below */
} _MOX_Output;

/* Channel order and normalisation of an ambisonic stream, chosen together. */
typedef enum _MOX_Ambisonic_Format MOX_ENUM_TYPE {
  MOX_AMBISONIC_FORMAT_NONE = -1, /* binaural mixer, point source */
  MOX_AMBISONIC_FORMAT_ACN_N3D = 0,
  MOX_AMBISONIC_FORMAT_ACN_SN3D = 1,
  MOX_AMBISONIC_FORMAT_SID_N3D = 2,
  MOX_AMBISONIC_FORMAT_SID_SN3D = 3,
  MOX_AMBISONIC_FORMAT_FUMA = 4 /* orders 0 to 3 only */
} _MOX_Ambisonic_Format;

typedef struct _MOX_CustomReverb {
  uint32_t roomType; /* preset the record was made from (0, 1 or 2); not read by the mixer */
  bool dimensionsChanged;
  float width;  /* metres along x */
  float length; /* metres along y */
  float height; /* metres along z */
  bool coefficientChanged;
  float reflectionCoefficient; /* 0 to 1, per wall bounce */
  bool intensityChanged;
  float intensity;         /* 0 to 1, gain of the reverberation tail */
  uint32_t reflectionType; /* 0 no early reflections, 1 image sources */
  bool reflectionSettingsChanged;
  /* Image sources per point source, at least 1; only the 24 nearest images of orders 1 and 2
   * exist, so slots beyond 24 render nothing. */
  int reflectionCount;
  int reflectionHoaOrder; /* ambisonic order the reflections are encoded at; 0 = W only */
} _MOX_CustomReverb;

#ifdef __cplusplus
}
#endif

#endif
