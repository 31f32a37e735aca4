/*
 * Puts a C interface over tessaro::Mixer: creation, teardown, state queries, switches and the
 * mixing call itself. Creation checks its arguments, then prepares the ambisonic code, then builds
 * the mixer and hands it out as an opaque handle. The other functions unwrap that handle and
 * forward to the mixer. Apart from destroy, which reports nothing, they turn a null handle away
 * with MOX_ERROR_MIXER before unwrapping it.
 */
#include "ambisonics/ambisonic_tables.h"
#include "ambisonics/sh_rotation.h"
#include "decoder/ambisonic_binaural_decoder.h"
#include "low_handles.h"
#include "low_result.h"
#include "mixer/mixer.h"

namespace {

// Returns the code of the first test that fails, so the order decides what the caller sees: a null
// hrtf with an unknown output value yields MOX_ERROR_HRTF, not MOX_ERROR_ENUM. The format arrives
// as an int, so values outside the enumeration can be compared too.
_MOX_Result CreationCheck(int order, const MOX_Hrtf* hrtf, int sample_rate, _MOX_Output output,
                          int format, int frame_length, int extra_length) {
  if (!IsValidOrder(order)) return MOX_ERROR_RANGE;
  // Ambisonic output is the one case that may go without an HRTF.
  if (hrtf == nullptr && output != MOX_OUTPUT_AMBISONIC) return MOX_ERROR_HRTF;
  if (!IsValidSampleRate(static_cast<float>(sample_rate))) return MOX_ERROR_RANGE;
  if (output != MOX_OUTPUT_BINAURAL && output != MOX_OUTPUT_AMBISONIC) return MOX_ERROR_ENUM;
  // The format describes ambisonic output channels, so a binaural mixer has to be created with
  // NONE.
  if (output == MOX_OUTPUT_BINAURAL && format != MOX_AMBISONIC_FORMAT_NONE) return MOX_ERROR_ENUM;
  // FuMa is defined only up to third order. Order 3 with FUMA passes, while order 4 with FUMA
  // gives MOX_ERROR_ENUM even though the order test above accepted 4.
  if (output == MOX_OUTPUT_AMBISONIC &&
      (format < MOX_AMBISONIC_FORMAT_ACN_N3D || format > MOX_AMBISONIC_FORMAT_FUMA ||
       (format == MOX_AMBISONIC_FORMAT_FUMA && order > 3))) {
    return MOX_ERROR_ENUM;
  }
  // An extra_length of 0 is accepted; only negative values are refused.
  if (!tessaro::Mixer::IsValidFrameLength(frame_length) || extra_length < 0) return MOX_ERROR_RANGE;
  return MOX_OK;
}

}  // namespace

extern "C" {

MOX_Mixer* MOX_mixerCreate(int order, const MOX_Hrtf* hrtf, int sample_rate, bool attenuation,
                           _MOX_Output output, _MOX_Ambisonic_Format format, int frame_length,
                           int extra_length, _MOX_Result* result) {
  const _MOX_Result check =
      CreationCheck(order, hrtf, sample_rate, output, format, frame_length, extra_length);
  if (check != MOX_OK) return Fail<MOX_Mixer*>(result, check, nullptr);
  // These two run before the mixer exists and again for each creation that passes the check, so
  // they have to tolerate repeated calls.
  tessaro::InitEncode();
  tessaro::InitIvanicSHRotate();
  tessaro::Mixer* mixer = nullptr;
  // Both the return code and the pointer are tested, so a null mixer cannot be wrapped and
  // reported as a success. The HRTF can be null here only for ambisonic output.
  if (tessaro::Mixer::Create(mixer, order, Unwrap(hrtf), static_cast<float>(sample_rate), format,
                             attenuation, output, frame_length, extra_length) != 0 ||
      mixer == nullptr) {
    return Fail<MOX_Mixer*>(result, MOX_ERROR_RENDERER, nullptr);
  }
  return Succeed(result, Wrap(mixer));
}

void MOX_mixerDestroy(MOX_Mixer* mixer) {
  tessaro::Mixer* renderer = Unwrap(mixer);
  tessaro::Mixer::Destroy(renderer);
}

_MOX_Ambisonic_Format MOX_mixerGetAmbisonicFormat(const MOX_Mixer* mixer, _MOX_Result* result) {
  // NONE is also the format a binaural mixer is created with, so the caller needs the result code
  // to recognise a failure.
  if (mixer == nullptr) return Fail(result, MOX_ERROR_MIXER, MOX_AMBISONIC_FORMAT_NONE);
  return Succeed(result, Unwrap(mixer)->OutputFormat());
}

_MOX_Output MOX_mixerGetOutputType(const MOX_Mixer* mixer, _MOX_Result* result) {
  // The failure value is a genuine output type, so it means nothing unless the result code is
  // MOX_OK.
  if (mixer == nullptr) return Fail(result, MOX_ERROR_MIXER, MOX_OUTPUT_BINAURAL);
  return Succeed(result, Unwrap(mixer)->Output());
}

int MOX_mixerGetDelay(const MOX_Mixer* mixer, _MOX_Result* result) {
  // An ambisonic mixer has no binaural decoder and so no latency to report.
  if (mixer == nullptr || Unwrap(mixer)->Decoder() == nullptr)
    return Fail(result, MOX_ERROR_MIXER, 0);
  return Succeed(result, Unwrap(mixer)->Decoder()->TotalLatency());
}

const MOX_Hrtf* MOX_mixerGetHrtf(const MOX_Mixer* mixer, _MOX_Result* result) {
  if (mixer == nullptr) return Fail<const MOX_Hrtf*>(result, MOX_ERROR_MIXER, nullptr);
  return Succeed(result, Wrap(Unwrap(mixer)->Head()));
}

bool MOX_mixerIs3DEnabled(const MOX_Mixer* mixer, _MOX_Result* result) {
  if (mixer == nullptr) return Fail(result, MOX_ERROR_MIXER, false);
  return Succeed(result, Unwrap(mixer)->Is3DEnabled());
}

// A null return with MOX_OK means that no reverb is attached; with MOX_ERROR_MIXER it means the
// handle was null.
_MOX_CustomReverb* MOX_mixerGetReverb(const MOX_Mixer* mixer, _MOX_Result* result) {
  if (mixer == nullptr) return Fail<_MOX_CustomReverb*>(result, MOX_ERROR_MIXER, nullptr);
  // The record belongs to the caller, who handed it over without const.
  return Succeed(result, const_cast<_MOX_CustomReverb*>(Unwrap(mixer)->GetReverb()));
}

MOX_Equalizer* MOX_mixerGetEqualizer(const MOX_Mixer* mixer, _MOX_Result* result) {
  if (mixer == nullptr) return Fail<MOX_Equalizer*>(result, MOX_ERROR_MIXER, nullptr);
  return Succeed(result, Wrap(Unwrap(mixer)->GetEqualizer()));
}

int MOX_mixerGetSampleRate(const MOX_Mixer* mixer, _MOX_Result* result) {
  if (mixer == nullptr) return Fail(result, MOX_ERROR_MIXER, 0);
  // The mixer keeps the rate as a float and the cast drops any fraction; 48000.0 comes back as
  // 48000.
  return Succeed(result, static_cast<int>(Unwrap(mixer)->GetSamplingRate()));
}

bool MOX_mixerIsAttenuating(const MOX_Mixer* mixer, _MOX_Result* result) {
  if (mixer == nullptr) return Fail(result, MOX_ERROR_MIXER, false);
  return Succeed(result, Unwrap(mixer)->IsAttenuating());
}

int MOX_mixerGetFrameLength(const MOX_Mixer* mixer, _MOX_Result* result) {
  if (mixer == nullptr) return Fail(result, MOX_ERROR_MIXER, 0);
  return Succeed(result, Unwrap(mixer)->FrameLength());
}

float MOX_mixerGetOutputGain(const MOX_Mixer* mixer, _MOX_Result* result) {
  // The failure value is NaN, which compares unequal even to itself, so a caller must test it with
  // isnan or look at the code.
  if (mixer == nullptr) return Fail(result, MOX_ERROR_MIXER, kFailedFloat);
  return Succeed(result, Unwrap(mixer)->OutputGain());
}

float* MOX_mixerGetOutputFrame(const MOX_Mixer* mixer, _MOX_Result* result) {
  if (mixer == nullptr) return Fail<float*>(result, MOX_ERROR_MIXER, nullptr);
  // Hands out the mixer's own pointer without copying any samples.
  return Succeed(result, Unwrap(mixer)->GetOutputBuffer());
}

int MOX_mixerGetHoaOrder(const MOX_Mixer* mixer, _MOX_Result* result) {
  // Creation accepts orders 1 to 12, so -1 cannot be mistaken for a real order.
  if (mixer == nullptr) return Fail(result, MOX_ERROR_MIXER, -1);
  return Succeed(result, Unwrap(mixer)->GetHOAOrder());
}

bool MOX_mixerIsMuted(const MOX_Mixer* mixer, _MOX_Result* result) {
  if (mixer == nullptr) return Fail(result, MOX_ERROR_MIXER, false);
  return Succeed(result, Unwrap(mixer)->IsMuted());
}

bool MOX_mixerIsLimitorEnabled(const MOX_Mixer* mixer, _MOX_Result* result) {
  if (mixer == nullptr) return Fail(result, MOX_ERROR_MIXER, false);
  return Succeed(result, Unwrap(mixer)->IsLimitorEnabled());
}

bool MOX_mixerHasHoaFilters(const MOX_Mixer* mixer, _MOX_Result* result) {
  // A mixer without binaural output is refused with the same code as a null handle. False with
  // MOX_OK therefore means a binaural mixer that has no such filters. The null test must stay
  // first, because the second half unwraps the handle.
  if (mixer == nullptr || !Unwrap(mixer)->IsBinaural()) return Fail(result, MOX_ERROR_MIXER, false);
  return Succeed(result, Unwrap(mixer)->HasHoaFilters());
}

void MOX_mixerGetListenerPosition(const MOX_Mixer* mixer, float* x, float* y, float* z,
                                  _MOX_Result* result) {
  // Report returns void, so returning its result is legal here and keeps each refusal on one line.
  if (mixer == nullptr) return Report(result, MOX_ERROR_MIXER);
  // The pointers are all tested before the mixer is asked, so a refused call leaves the caller's
  // variables untouched.
  if (x == nullptr || y == nullptr || z == nullptr) return Report(result, MOX_ERROR_NULL_POINTER);
  Unwrap(mixer)->GetListenerPosition(x, y, z);
  Report(result, MOX_OK);
}

void MOX_mixerGetQuaternion(const MOX_Mixer* mixer, float* x, float* y, float* z, float* w,
                            _MOX_Result* result) {
  if (mixer == nullptr) return Report(result, MOX_ERROR_MIXER);
  if (x == nullptr || y == nullptr || z == nullptr || w == nullptr) {
    return Report(result, MOX_ERROR_NULL_POINTER);
  }
  Unwrap(mixer)->GetQuaternion(x, y, z, w);
  Report(result, MOX_OK);
}

void MOX_mixerGetEulerAngles(const MOX_Mixer* mixer, float* a, float* b, float* c,
                             _MOX_Result* result) {
  if (mixer == nullptr) return Report(result, MOX_ERROR_MIXER);
  if (a == nullptr || b == nullptr || c == nullptr) return Report(result, MOX_ERROR_NULL_POINTER);
  Unwrap(mixer)->GetEulerAngles(a, b, c);
  Report(result, MOX_OK);
}

void MOX_mixerEnable3D(MOX_Mixer* mixer, bool enable, _MOX_Result* result) {
  if (mixer == nullptr) return Report(result, MOX_ERROR_MIXER);
  Unwrap(mixer)->Enable3D(enable);
  Report(result, MOX_OK);
}

void MOX_mixerSetAttenuation(MOX_Mixer* mixer, bool enable, _MOX_Result* result) {
  if (mixer == nullptr) return Report(result, MOX_ERROR_MIXER);
  Unwrap(mixer)->EnableAttenuation(enable);
  Report(result, MOX_OK);
}

void MOX_mixerMute(MOX_Mixer* mixer, bool mute, _MOX_Result* result) {
  if (mixer == nullptr) return Report(result, MOX_ERROR_MIXER);
  Unwrap(mixer)->Mute(mute);
  Report(result, MOX_OK);
}

void MOX_mixerEnableLimitor(MOX_Mixer* mixer, bool enable, _MOX_Result* result) {
  if (mixer == nullptr) return Report(result, MOX_ERROR_MIXER);
  Unwrap(mixer)->EnableLimitor(enable);
  Report(result, MOX_OK);
}

void MOX_mixerSetEulerAngles(MOX_Mixer* mixer, float a, float b, float c, _MOX_Result* result) {
  if (mixer == nullptr) return Report(result, MOX_ERROR_MIXER);
  // Refused angles never reach the mixer, so the orientation it already had stays in force.
  if (!AreFinite(a, b, c)) return Report(result, MOX_ERROR_RANGE);
  Unwrap(mixer)->SetEulerAngles(a, b, c);
  Report(result, MOX_OK);
}

void MOX_mixerMix(MOX_Mixer* mixer, _MOX_Result* result) {
  if (mixer == nullptr) return Report(result, MOX_ERROR_MIXER);
  // No status is taken from Mix, so MOX_OK here says no more than that the handle was not null.
  Unwrap(mixer)->Mix();
  Report(result, MOX_OK);
}

}  // extern "C"
