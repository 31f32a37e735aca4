/*
 * Changes those settings of an existing mixer whose new value can be refused, either by a test
 * here or by the mixer's own return code. The handle is checked first, then the arguments, then
 * the mixer is called, so a value that fails a test here leaves the mixer as it was.
 */
#include "low_handles.h"
#include "low_result.h"
#include "mixer/mixer.h"

namespace {

// Folds the mixer's integer codes into two outcomes: 0 becomes MOX_OK, and any other value, such
// as 3 or -1, becomes MOX_ERROR_RENDERER.
void ReportRenderer(_MOX_Result* result, int code) {
  Report(result, code == 0 ? MOX_OK : MOX_ERROR_RENDERER);
}

}  // namespace

extern "C" {

void MOX_mixerSetHrtf(MOX_Mixer* mixer, const MOX_Hrtf* hrtf, _MOX_Result* result) {
  if (mixer == nullptr) return Report(result, MOX_ERROR_MIXER);
  if (hrtf == nullptr) return Report(result, MOX_ERROR_HRTF);
  ReportRenderer(result, Unwrap(mixer)->SetHead(Unwrap(hrtf)));
}

void MOX_mixerSetReverb(MOX_Mixer* mixer, _MOX_CustomReverb* reverb, _MOX_Result* result) {
  if (mixer == nullptr) return Report(result, MOX_ERROR_MIXER);
  // Unlike the HRTF above, a null reverb is not refused here but passed on to the mixer.
  ReportRenderer(result, Unwrap(mixer)->SetReverb(reverb));
}

void MOX_mixerSetEqualizer(MOX_Mixer* mixer, MOX_Equalizer* equalizer, _MOX_Result* result) {
  if (mixer == nullptr) return Report(result, MOX_ERROR_MIXER);
  ReportRenderer(result, Unwrap(mixer)->SetEqualizer(Unwrap(equalizer)));
}

void MOX_mixerSetListenerPosition(MOX_Mixer* mixer, float x, float y, float z,
                                  _MOX_Result* result) {
  if (mixer == nullptr) return Report(result, MOX_ERROR_MIXER);
  if (!AreFinite(x, y, z)) return Report(result, MOX_ERROR_RANGE);
  // The room limits the listener only while a reverb is attached; without one, any finite position
  // goes through to the mixer. The finite test runs first, so the room test never sees NaN.
  if (Unwrap(mixer)->GetReverb() != nullptr && !Unwrap(mixer)->IsPositionWithinRoom(x, y, z)) {
    return Report(result, MOX_ERROR_RANGE);
  }
  ReportRenderer(result, Unwrap(mixer)->SetListenerPosition(x, y, z));
}

void MOX_mixerSetSampleRate(MOX_Mixer* mixer, int sample_rate, _MOX_Result* result) {
  if (mixer == nullptr) return Report(result, MOX_ERROR_MIXER);
  if (!IsValidSampleRate(static_cast<float>(sample_rate))) return Report(result, MOX_ERROR_RANGE);
  ReportRenderer(result, Unwrap(mixer)->SetSamplingRate(static_cast<float>(sample_rate)));
}

void MOX_mixerSetFrameLength(MOX_Mixer* mixer, int frame_length, _MOX_Result* result) {
  if (mixer == nullptr) return Report(result, MOX_ERROR_MIXER);
  if (!tessaro::Mixer::IsValidFrameLength(frame_length)) return Report(result, MOX_ERROR_RANGE);
  ReportRenderer(result, Unwrap(mixer)->SetFrameLength(frame_length));
}

void MOX_mixerSetOutputGain(MOX_Mixer* mixer, float gain, _MOX_Result* result) {
  if (mixer == nullptr) return Report(result, MOX_ERROR_MIXER);
  // SetOutputGain's outcome is not examined below, so this test is the only thing that can report
  // a bad gain.
  if (!tessaro::Mixer::IsOutputGainValid(gain)) return Report(result, MOX_ERROR_RANGE);
  Unwrap(mixer)->SetOutputGain(gain);
  Report(result, MOX_OK);
}

void MOX_mixerSetQuaternion(MOX_Mixer* mixer, float x, float y, float z, float w,
                            _MOX_Result* result) {
  if (mixer == nullptr) return Report(result, MOX_ERROR_MIXER);
  // The finite test short-circuits, so IsValidQuaternion is given only finite components.
  if (!AreFinite(x, y, z, w) || !tessaro::Mixer::IsValidQuaternion(x, y, z, w))
    return Report(result, MOX_ERROR_RANGE);
  Unwrap(mixer)->SetQuaternion(x, y, z, w);
  Report(result, MOX_OK);
}

void MOX_mixerSetHoaOrder(MOX_Mixer* mixer, int order, _MOX_Result* result) {
  if (mixer == nullptr) return Report(result, MOX_ERROR_MIXER);
  if (!IsValidOrder(order)) return Report(result, MOX_ERROR_RANGE);
  ReportRenderer(result, Unwrap(mixer)->SetHOAOrder(order));
}

}  // extern "C"
