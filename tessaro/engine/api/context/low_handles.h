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

// Null stays null through the cast, so it can be tested before or after unwrapping. Nothing checks
// the kind of object: a handle must come from the matching Wrap, or the memory is read as the
// wrong type.
inline tessaro::Mixer* Unwrap(MOX_Mixer* handle) {
  return reinterpret_cast<tessaro::Mixer*>(handle);
}
// The const overloads keep a const handle const, so only const members can be called through it.
inline const tessaro::Mixer* Unwrap(const MOX_Mixer* handle) {
  return reinterpret_cast<const tessaro::Mixer*>(handle);
}
// The overload is chosen by handle type, so the handle types must stay distinct.
inline tessaro::Source* Unwrap(MOX_Source* handle) {
  return reinterpret_cast<tessaro::Source*>(handle);
}
inline const tessaro::Source* Unwrap(const MOX_Source* handle) {
  return reinterpret_cast<const tessaro::Source*>(handle);
}
// Unwrapping neither copies the equalizer nor keeps it alive; the pointer is good until
// MOX_equalizerDestroy.
inline tessaro::Equalizer* Unwrap(MOX_Equalizer* handle) {
  return reinterpret_cast<tessaro::Equalizer*>(handle);
}
inline const tessaro::Equalizer* Unwrap(const MOX_Equalizer* handle) {
  return reinterpret_cast<const tessaro::Equalizer*>(handle);
}
inline tessaro::hrtf::HrtfReadOnlyDescriptor* Unwrap(MOX_Hrtf* handle) {
  return reinterpret_cast<tessaro::hrtf::HrtfReadOnlyDescriptor*>(handle);
}
inline const tessaro::hrtf::HrtfReadOnlyDescriptor* Unwrap(const MOX_Hrtf* handle) {
  return reinterpret_cast<const tessaro::hrtf::HrtfReadOnlyDescriptor*>(handle);
}

// The inverse of Unwrap: wrapping and unwrapping gives the same pointer back, so comparing two
// handles of one type compares their objects.
inline MOX_Mixer* Wrap(tessaro::Mixer* object) { return reinterpret_cast<MOX_Mixer*>(object); }
inline MOX_Source* Wrap(tessaro::Source* object) { return reinterpret_cast<MOX_Source*>(object); }
inline MOX_Equalizer* Wrap(tessaro::Equalizer* object) {
  return reinterpret_cast<MOX_Equalizer*>(object);
}
inline MOX_Hrtf* Wrap(tessaro::hrtf::HrtfReadOnlyDescriptor* object) {
  return reinterpret_cast<MOX_Hrtf*>(object);
}
// The descriptor alone has a const Wrap, which lets a set held as const be handed out without
// casting that away.
inline const MOX_Hrtf* Wrap(const tessaro::hrtf::HrtfReadOnlyDescriptor* object) {
  return reinterpret_cast<const MOX_Hrtf*>(object);
}

#endif  // TESSARO_ENGINE_API_CONTEXT_LOW_HANDLES_H_
