/* The room record the renderer reads: a box centred on the renderer's origin (x ahead, y left,
 * z up) with its wall and tail parameters and four change flags. The low interface's caller makes
 * and owns it; a mixer it is attached to keeps a pointer, reads the fields whenever it needs them
 * and only ever clears the change flags (when the record is passed to Mixer::SetReverb). Plain C
 * so the C interface can take the record over. */
#ifndef TESSARO_ENGINE_CORE_MIXER_CUSTOM_REVERB_H_
#define TESSARO_ENGINE_CORE_MIXER_CUSTOM_REVERB_H_

#ifndef TESSARO_MOX_CUSTOM_REVERB_DEFINED
#define TESSARO_MOX_CUSTOM_REVERB_DEFINED

#include <stdbool.h>
#include <stdint.h>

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
  int reflectionCount;    /* image sources per point source, at least 1 */
  int reflectionHoaOrder; /* ambisonic order the reflections are encoded at; 0 = W only */
} _MOX_CustomReverb;

#endif /* TESSARO_MOX_CUSTOM_REVERB_DEFINED */

#endif /* TESSARO_ENGINE_CORE_MIXER_CUSTOM_REVERB_H_ */
