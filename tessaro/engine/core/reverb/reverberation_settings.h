// Room description from which the reverberation builds its synthetic tail. The mixer fills it from
// the attached room record; the reverberation only reads it.
#ifndef TESSARO_ENGINE_CORE_REVERB_REVERBERATION_SETTINGS_H_
#define TESSARO_ENGINE_CORE_REVERB_REVERBERATION_SETTINGS_H_

namespace tessaro {

struct ReverberationSettings {
  // Reflection coefficient of the walls; the Sabine absorption is 1 - reflectionCoefficient.
  float reflectionCoefficient;
  // Linear gain of the noise tail; the direct impulse always has gain 1.
  float intensity;
  // Room extents in metres along the renderer's x, y and z axes. Only volume and surface enter.
  float width;
  float length;
  float height;
  // Seconds from the direct impulse to the first tail sample.
  float preDelay;
};

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_REVERB_REVERBERATION_SETTINGS_H_
