/* Enumerations of the low C interface that the renderer takes at its edges: the output kind of a
 * mixer and the channel convention of an ambisonic stream. Plain C so the C interface can share
 * them; the interface takes ownership of them once it exists. */
#ifndef TESSARO_ENGINE_CORE_MIXER_MOX_TYPES_H_
#define TESSARO_ENGINE_CORE_MIXER_MOX_TYPES_H_

#ifndef TESSARO_MOX_TYPES_DEFINED
#define TESSARO_MOX_TYPES_DEFINED

/* What a mixer writes into its output frame. */
typedef enum _MOX_Output {
  MOX_OUTPUT_BINAURAL = 0, /* two ear signals, interleaved left, right */
  MOX_OUTPUT_AMBISONIC = 1 /* the rotated internal stream in one of the conventions below */
} _MOX_Output;

/* Channel order and normalisation of an ambisonic stream, chosen together. */
typedef enum _MOX_Ambisonic_Format {
  MOX_AMBISONIC_FORMAT_NONE = -1, /* binaural mixer, point source */
  MOX_AMBISONIC_FORMAT_ACN_N3D = 0,
  MOX_AMBISONIC_FORMAT_ACN_SN3D = 1,
  MOX_AMBISONIC_FORMAT_SID_N3D = 2,
  MOX_AMBISONIC_FORMAT_SID_SN3D = 3,
  MOX_AMBISONIC_FORMAT_FUMA = 4 /* orders 0 to 3 only */
} _MOX_Ambisonic_Format;

#endif /* TESSARO_MOX_TYPES_DEFINED */

#endif /* TESSARO_ENGINE_CORE_MIXER_MOX_TYPES_H_ */
