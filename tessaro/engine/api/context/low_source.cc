/*
 * Puts a C interface over tessaro::Source, which comes in two kinds: positioned sources and
 * ambisonic inputs. Both are created against an existing mixer and take its frame length at that
 * moment. Position calls refuse ambisonic inputs, while gain, mute and frame access serve both
 * kinds. Changing the distance law of a positioned source also refreshes its position, so the new
 * law takes effect without the caller moving it.
 */
#include "low_handles.h"
#include "low_result.h"
#include "mixer/mixer.h"
#include "mixer/source.h"

namespace {

// Negative zero compares equal to zero, so (-0.0, 0, 0) counts as the origin as well.
bool AllZero(float x, float y, float z) { return x == 0.0f && y == 0.0f && z == 0.0f; }

// Ambisonic inputs have no position, so nothing of theirs depends on the distance law.
void Replace(MOX_Source* source) {
  if (!Unwrap(source)->IsAmbisonic()) Unwrap(source)->UpdateSourcePosition();
}

// The getters hold a const source but GetAttenuation is called on a non-const one, hence the cast.
// Callers of this helper only read from the returned reference.
tessaro::Attenuation& AttenuationOf(const MOX_Source* source) {
  return const_cast<tessaro::Source*>(Unwrap(source))->GetAttenuation();
}

}  // namespace

extern "C" {

MOX_Source* MOX_sourceCreate(MOX_Mixer* mixer, bool binaural_direct, int order, float x, float y,
                             float z, _MOX_Result* result) {
  if (mixer == nullptr) return Fail<MOX_Source*>(result, MOX_ERROR_MIXER, nullptr);
  // A positioned source may pass order 0 or 1 to 12, so 13 is refused. With binaural_direct set
  // the order is not tested at all and goes to the renderer as given.
  if (!binaural_direct && order != 0 && !IsValidOrder(order)) {
    return Fail<MOX_Source*>(result, MOX_ERROR_RANGE, nullptr);
  }
  // The origin is refused because a point there has no direction from the centre.
  if (!AreFinite(x, y, z) || AllZero(x, y, z)) {
    return Fail<MOX_Source*>(result, MOX_ERROR_RANGE, nullptr);
  }
  tessaro::Source* source = nullptr;
  // The frame length is read from the mixer now, so the source is sized to the mixer's setting at
  // creation.
  if (tessaro::Source::CreateObject(source, Unwrap(mixer), Unwrap(mixer)->FrameLength(), x, y, z,
                                    binaural_direct, order) != 0 ||
      source == nullptr) {
    return Fail<MOX_Source*>(result, MOX_ERROR_RENDERER, nullptr);
  }
  return Succeed(result, Wrap(source));
}

MOX_Source* MOX_sourceCreateAmbisonic(MOX_Mixer* mixer, int order, _MOX_Ambisonic_Format format,
                                      _MOX_Result* result) {
  if (mixer == nullptr) return Fail<MOX_Source*>(result, MOX_ERROR_MIXER, nullptr);
  if (!IsValidOrder(order)) return Fail<MOX_Source*>(result, MOX_ERROR_RANGE, nullptr);
  // A negative format would index the renderer's convention tables before their start.
  const bool fuma_in_range = format == MOX_AMBISONIC_FORMAT_FUMA && order <= 3;
  // Everything from FUMA upwards is refused except FUMA itself at order 3 or below. FUMA at order
  // 4 therefore gives MOX_ERROR_ENUM, although 4 is a valid order for the other formats.
  if (format < MOX_AMBISONIC_FORMAT_ACN_N3D ||
      (format >= MOX_AMBISONIC_FORMAT_FUMA && !fuma_in_range)) {
    return Fail<MOX_Source*>(result, MOX_ERROR_ENUM, nullptr);
  }
  tessaro::Source* source = nullptr;
  if (tessaro::Source::CreateHoa(source, Unwrap(mixer), Unwrap(mixer)->FrameLength(), order,
                                 format) != 0 ||
      source == nullptr) {
    return Fail<MOX_Source*>(result, MOX_ERROR_RENDERER, nullptr);
  }
  return Succeed(result, Wrap(source));
}

void MOX_sourceDestroy(MOX_Source* source) {
  tessaro::Source* object = Unwrap(source);
  tessaro::Source::Destroy(object);
}

bool MOX_sourceIsAmbisonic(const MOX_Source* source, _MOX_Result* result) {
  if (source == nullptr) return Fail(result, MOX_ERROR_SOURCE, false);
  return Succeed(result, Unwrap(source)->IsAmbisonic());
}

int MOX_sourceGetHoaOrder(const MOX_Source* source, _MOX_Result* result) {
  if (source == nullptr) return Fail(result, MOX_ERROR_SOURCE, -1);
  // The two kinds keep their order in different places: an ambisonic input reports the order of
  // its own signal, a positioned source the order it is encoded at.
  return Succeed(result, Unwrap(source)->IsAmbisonic() ? Unwrap(source)->AmbisonicOrder()
                                                       : Unwrap(source)->EncodingOrder());
}

_MOX_Ambisonic_Format MOX_sourceGetAmbisonicFormat(const MOX_Source* source, _MOX_Result* result) {
  if (source == nullptr) return Fail(result, MOX_ERROR_SOURCE, MOX_AMBISONIC_FORMAT_NONE);
  return Succeed(result, Unwrap(source)->Convention());
}

float* MOX_sourceGetFrame(const MOX_Source* source, _MOX_Result* result) {
  if (source == nullptr) return Fail<float*>(result, MOX_ERROR_SOURCE, nullptr);
  return Succeed(result, Unwrap(source)->GetFrameBuffer());
}

void MOX_sourceGetPosition(const MOX_Source* source, float* x, float* y, float* z,
                           _MOX_Result* result) {
  if (source == nullptr) return Report(result, MOX_ERROR_SOURCE);
  // Pointers are tested before the kind of source, so an ambisonic input asked with a null pointer
  // reports MOX_ERROR_NULL_POINTER.
  if (x == nullptr || y == nullptr || z == nullptr) return Report(result, MOX_ERROR_NULL_POINTER);
  if (Unwrap(source)->IsAmbisonic()) return Report(result, MOX_ERROR_SOURCE);
  Unwrap(source)->GetPosition(x, y, z);
  Report(result, MOX_OK);
}

void MOX_sourceSetPosition(MOX_Source* source, float x, float y, float z, _MOX_Result* result) {
  // An ambisonic input gets the same code as a null handle. The null test must come first, because
  // the second half unwraps the source.
  if (source == nullptr || Unwrap(source)->IsAmbisonic()) return Report(result, MOX_ERROR_SOURCE);
  if (!AreFinite(x, y, z)) return Report(result, MOX_ERROR_RANGE);
  // The origin is reported as a renderer error here, whereas creation reports it as a range error.
  if (AllZero(x, y, z)) return Report(result, MOX_ERROR_RENDERER);
  Report(result, Unwrap(source)->SetPosition(x, y, z) == 0 ? MOX_OK : MOX_ERROR_RENDERER);
}

float MOX_sourceGetGain(const MOX_Source* source, _MOX_Result* result) {
  if (source == nullptr) return Fail(result, MOX_ERROR_SOURCE, kFailedFloat);
  return Succeed(result, Unwrap(source)->GetGain());
}

void MOX_sourceSetGain(MOX_Source* source, float gain, _MOX_Result* result) {
  if (source == nullptr) return Report(result, MOX_ERROR_SOURCE);
  // Gain is a factor from 0 to 10 with both ends allowed; NaN fails the range test.
  if (!InClosedRange(gain, 0.0f, 10.0f)) return Report(result, MOX_ERROR_RANGE);
  Unwrap(source)->SetGain(gain);
  Report(result, MOX_OK);
}

bool MOX_sourceIsMuted(const MOX_Source* source, _MOX_Result* result) {
  if (source == nullptr) return Fail(result, MOX_ERROR_SOURCE, false);
  return Succeed(result, Unwrap(source)->IsMuted());
}

void MOX_sourceMute(MOX_Source* source, bool mute, _MOX_Result* result) {
  if (source == nullptr) return Report(result, MOX_ERROR_SOURCE);
  Unwrap(source)->Mute(mute);
  Report(result, MOX_OK);
}

int32_t MOX_sourceGetAttenuationMode(const MOX_Source* source, _MOX_Result* result) {
  // Settable modes are 0 to 2, so -1 cannot be confused with one of them.
  if (source == nullptr) return Fail(result, MOX_ERROR_SOURCE, -1);
  return Succeed(result, static_cast<int32_t>(AttenuationOf(source).GetMode()));
}

void MOX_sourceSetAttenuationMode(MOX_Source* source, uint32_t mode, _MOX_Result* result) {
  if (source == nullptr) return Report(result, MOX_ERROR_SOURCE);
  // The mode is unsigned, so a caller passing -1 arrives as a huge value and is refused here
  // before the cast to int.
  if (mode >= 3) return Report(result, MOX_ERROR_ENUM);
  Unwrap(source)->GetAttenuation().SetMode(static_cast<int>(mode));
  // Must follow SetMode: refreshing first would place the source under the old law.
  Replace(source);
  Report(result, MOX_OK);
}

float MOX_sourceGetAttenuationMinDistance(const MOX_Source* source, _MOX_Result* result) {
  if (source == nullptr) return Fail(result, MOX_ERROR_SOURCE, kFailedFloat);
  return Succeed(result, AttenuationOf(source).MinimumDistance());
}

void MOX_sourceSetAttenuationMinDistance(MOX_Source* source, float metres, _MOX_Result* result) {
  if (source == nullptr) return Report(result, MOX_ERROR_SOURCE);
  // The negated comparison refuses NaN as well as negative distances, while 0 is accepted.
  if (!(metres >= 0.0f)) return Report(result, MOX_ERROR_RANGE);
  Unwrap(source)->GetAttenuation().SetMinimumDistance(metres);
  Replace(source);
  Report(result, MOX_OK);
}

float MOX_sourceGetAttenuationMaxDistance(const MOX_Source* source, _MOX_Result* result) {
  if (source == nullptr) return Fail(result, MOX_ERROR_SOURCE, kFailedFloat);
  return Succeed(result, AttenuationOf(source).MaximumDistance());
}

void MOX_sourceSetAttenuationMaxDistance(MOX_Source* source, float metres, _MOX_Result* result) {
  if (source == nullptr) return Report(result, MOX_ERROR_SOURCE);
  if (!(metres >= 0.0f)) return Report(result, MOX_ERROR_RANGE);
  Unwrap(source)->GetAttenuation().SetMaximumDistance(metres);
  // As with the mode, the refresh comes after the store so that it works with the new distance.
  Replace(source);
  Report(result, MOX_OK);
}

}  // extern "C"
