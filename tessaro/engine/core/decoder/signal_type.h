// Behaviour of an ambisonic channel under the left/right mirror of the head (y -> -y). The
// binaural decoder uses it to decode both ears from one ear's filters.
#ifndef TESSARO_ENGINE_CORE_DECODER_SIGNAL_TYPE_H_
#define TESSARO_ENGINE_CORE_DECODER_SIGNAL_TYPE_H_

namespace tessaro {

enum SIGNAL_TYPE : int {
  // Cosine-type and zonal harmonics: unchanged by the mirror.
  SIGNAL_TYPE_SYMMETRIC = 0,
  // Sine-type harmonics: negated by the mirror.
  SIGNAL_TYPE_ANTISYMMETRIC = 1,
};

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_DECODER_SIGNAL_TYPE_H_
