/*
 * Puts the equalizer behind opaque handles and result codes. Apart from destruction, the calls
 * check their arguments, unwrap the handle, call the object and report the outcome through result.
 * Creation takes the FFT order and frame length from a binaural mixer, and responses added later
 * are checked against that order.
 */
#include "dsp/equalizer.h"
#include "dsp/fft_filter.h"
#include "low_handles.h"
#include "low_result.h"
#include "mixer/mixer.h"

extern "C" {

MOX_Equalizer* MOX_equalizerCreate(const MOX_Mixer* mixer, int slot_count, int max_length,
                                   float gain, _MOX_Result* result) {
  if (mixer == nullptr || !Unwrap(mixer)->IsBinaural()) {
    return Fail<MOX_Equalizer*>(result, MOX_ERROR_MIXER, nullptr);
  }
  // NaN is the one gain refused here. At least one slot is needed, while a max_length of 0 passes.
  if (std::isnan(gain) || slot_count < 1 || max_length < 0) {
    return Fail<MOX_Equalizer*>(result, MOX_ERROR_RANGE, nullptr);
  }
  tessaro::Equalizer* equalizer = nullptr;
  // Both the code and the pointer are tested, so a success code without an object still counts as
  // a failure.
  if (tessaro::Equalizer::Create(equalizer, Unwrap(mixer)->FftOrder(), gain, slot_count,
                                 Unwrap(mixer)->FrameLength(), max_length) != 0 ||
      equalizer == nullptr) {
    return Fail<MOX_Equalizer*>(result, MOX_ERROR_RENDERER, nullptr);
  }
  return Succeed(result, Wrap(equalizer));
}

void MOX_equalizerDestroy(MOX_Equalizer* equalizer) {
  // The handle came by value, so the caller's own copy is not cleared and must not be used
  // afterwards.
  tessaro::Equalizer* object = Unwrap(equalizer);
  tessaro::Equalizer::Destroy(object);
}

bool MOX_equalizerIsEnabled(const MOX_Equalizer* equalizer, _MOX_Result* result) {
  if (equalizer == nullptr) return Fail(result, MOX_ERROR_EQUALIZER, false);
  return Succeed(result, Unwrap(equalizer)->IsEnabled());
}

void MOX_equalizerEnable(MOX_Equalizer* equalizer, bool enable, _MOX_Result* result) {
  if (equalizer == nullptr) return Report(result, MOX_ERROR_EQUALIZER);
  Unwrap(equalizer)->Enable(enable);
  Report(result, MOX_OK);
}

void MOX_equalizerAdd(MOX_Equalizer* equalizer, int sample_rate, const float* response, int length,
                      _MOX_Result* result) {
  if (equalizer == nullptr) return Report(result, MOX_ERROR_EQUALIZER);
  if (sample_rate <= 0) return Report(result, MOX_ERROR_RANGE);
  if (response == nullptr) return Report(result, MOX_ERROR_NULL_POINTER);
  // Checked before AddIR, so a length that does not suit the FFT order is reported as a range
  // error and not as a renderer error.
  if (length < 0 ||
      !tessaro::FftFilter::IsFftAndCountCompatible(Unwrap(equalizer)->GetFftOrder(), length)) {
    return Report(result, MOX_ERROR_RANGE);
  }
  // The slot number stays local; the caller learns only whether adding worked.
  int slot = -1;
  const int code =
      Unwrap(equalizer)->AddIR(static_cast<float>(sample_rate), response, length, slot);
  Report(result, code == 0 ? MOX_OK : MOX_ERROR_RENDERER);
}

}  // extern "C"
