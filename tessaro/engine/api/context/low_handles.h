// The renderer objects behind the low interface's opaque handles. A handle is its object's
// address; these are the only conversions between the two, kept to the low interface, the
// binding layer and the tests.
#ifndef TESSARO_ENGINE_API_CONTEXT_LOW_HANDLES_H_
#define TESSARO_ENGINE_API_CONTEXT_LOW_HANDLES_H_

#include "dsp/equalizer.h"
#include "hrtf/hrtf_descriptor.h"
#include "mixer/mixer.h"
#include "mixer/source.h"
#include "tessaro_low.h"

inline Mixer* Unwrap(MOX_Mixer* handle) { return reinterpret_cast<Mixer*>(handle); }
inline const Mixer* Unwrap(const MOX_Mixer* handle) {
  return reinterpret_cast<const Mixer*>(handle);
}
inline Source* Unwrap(MOX_Source* handle) { return reinterpret_cast<Source*>(handle); }
inline const Source* Unwrap(const MOX_Source* handle) {
  return reinterpret_cast<const Source*>(handle);
}
inline Equalizer* Unwrap(MOX_Equalizer* handle) { return reinterpret_cast<Equalizer*>(handle); }
inline const Equalizer* Unwrap(const MOX_Equalizer* handle) {
  return reinterpret_cast<const Equalizer*>(handle);
}
inline hrtf::HrtfReadOnlyDescriptor* Unwrap(MOX_Hrtf* handle) {
  return reinterpret_cast<hrtf::HrtfReadOnlyDescriptor*>(handle);
}
inline const hrtf::HrtfReadOnlyDescriptor* Unwrap(const MOX_Hrtf* handle) {
  return reinterpret_cast<const hrtf::HrtfReadOnlyDescriptor*>(handle);
}

inline MOX_Mixer* Wrap(Mixer* object) { return reinterpret_cast<MOX_Mixer*>(object); }
inline MOX_Source* Wrap(Source* object) { return reinterpret_cast<MOX_Source*>(object); }
inline MOX_Equalizer* Wrap(Equalizer* object) { return reinterpret_cast<MOX_Equalizer*>(object); }
inline MOX_Hrtf* Wrap(hrtf::HrtfReadOnlyDescriptor* object) {
  return reinterpret_cast<MOX_Hrtf*>(object);
}
inline const MOX_Hrtf* Wrap(const hrtf::HrtfReadOnlyDescriptor* object) {
  return reinterpret_cast<const MOX_Hrtf*>(object);
}

#endif  // TESSARO_ENGINE_API_CONTEXT_LOW_HANDLES_H_
