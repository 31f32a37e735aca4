// Records of the early reflections: the mixer's scratch list of image sources and the per-source
// reflection entries that feed the encoder.
#ifndef TESSARO_ENGINE_CORE_MIXER_EARLY_REFLECTION_H_
#define TESSARO_ENGINE_CORE_MIXER_EARLY_REFLECTION_H_

namespace tessaro {

class ElementarySourceDescription;

// One mirror image of a source in the room's walls. Order -1 marks an empty slot.
struct ReflectionImage {
  float x, y, z;   // metres, renderer frame
  float distance;  // metres to the listener
  int order;       // number of wall bounces (1 or 2), or -1
};

// One reflection of a source, listener-relative in the room frame.
struct EarlyReflection {
  float distance;   // metres
  float azimuth;    // radians
  float elevation;  // radians
  float gain;       // linear
  float delay;      // seconds
  // Owned by the mixer's encoder; null for a slot that holds no image (nothing is rendered).
  ElementarySourceDescription* description;
};

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_MIXER_EARLY_REFLECTION_H_
