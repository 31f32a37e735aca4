// Binaural decoder of the mixer: decodes the rotated internal ambisonic stream (SID order, N3D,
// (V + 1)^2 + 2(H - V) channels, channel 0 = W) to two ears with an HRTF set's per-channel
// filters, and renders binaural-direct sources through measured left/right pairs.
//
// It types every channel as symmetric or antisymmetric under the left/right mirror and forwards
// to its BlvsDecoder, which does the convolution (see blvs_decoder.h for modes and buffers).
//
// Threads and memory: no locks; the mixer serialises every call. Decode and DecodeDirectAdd
// allocate nothing. Results: 0 success, 1 out of memory, 2 invalid arguments.
#ifndef TESSARO_ENGINE_CORE_DECODER_AMBISONIC_BINAURAL_DECODER_H_
#define TESSARO_ENGINE_CORE_DECODER_AMBISONIC_BINAURAL_DECODER_H_

#include "decoder/blvs_decoder.h"
#include "decoder/signal_type.h"
#include "engine_result.h"

namespace tessaro {

class AmbisonicBinauralDecoder {
 public:
  // fftOrder: log2 of the FFT size; order: the HRTF set's highest HOA order, which fixes the
  // channel capacity (order + 1)^2; frameLength in samples; maxFilterLength and extraLength in
  // taps (longest filter, room kept for an equalizer's response).
  static int Create(AmbisonicBinauralDecoder*& decoder, int fftOrder, int order, int frameLength,
                    int maxFilterLength, int extraLength);
  static void Destroy(AmbisonicBinauralDecoder*& decoder);

  AmbisonicBinauralDecoder(int fftOrder, int order, int frameLength, int maxFilterLength,
                           int extraLength, INTERNAL_RESULT& result);
  virtual ~AmbisonicBinauralDecoder();

  int Init(int fftOrder, int order, int frameLength, int maxFilterLength, int extraLength);
  void Cleanup();
  void StartUnitialized();
  bool IsInitialized() const;

  // Horizontal and vertical order of the stream that Decode receives.
  void SetEncodingFormat(int horizontalOrder, int verticalOrder);
  // Per-channel filter tables (one entry per stream channel, `length` taps each) of the left and
  // right ear; either table may start with null (that ear is absent), both null means no filters.
  int UpdateHoaFilters(const float* const* left, const float* const* right, int length);

  // channels: the stream's channels (overwritten); out[0] left, out[1] right.
  void Decode(float** channels, float** out);
  // Adds gain x source through binaural-direct slot `slot` into out[0] and out[1].
  void DecodeDirectAdd(const float* source, float gain, float** out, int slot);

  void UpdateBinauralDirectFilters(const float** left, const float** right, float weight,
                                   int length, int speakerA, int speakerB, int slot);
  void ResetBuffersDirectAdd();
  int AddBinauralDirectSource();
  void RemoveBinauralDirectSource(int slot);
  int SetEqualizer(Equalizer* equalizer);
  int SetFrameLength(int frameLength);
  void Enable3D(bool enable);
  bool Is3DEnabled() const;

  // Samples of delay of the HOA path: N - L + 1 with L bank A's filter length.
  int TotalLatency() const;

  // Channel types and tap counts of a stream of `count` channels with vertical order V, as
  // UpdateHoaFilters computes them.
  static void FillTypes(SIGNAL_TYPE* types, int count, int verticalOrder);
  static void FillSizes(int* sizes, int count, int length);

  // Records come from the engine allocator (hx_malloc).
  static void* operator new(size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* block) noexcept;

  int HorizontalOrder() const { return horizontalOrder_; }
  int VerticalOrder() const { return verticalOrder_; }
  int Order() const { return order_; }
  int HoaFilterLength() const { return hoaFilterLength_; }
  BlvsDecoder* Blvs() const { return blvs_; }

 private:
  int fftOrder_;
  int horizontalOrder_;
  int verticalOrder_;
  int order_;
  int hoaFilterLength_;
  int maxFilterLength_;
  int extraLength_;
  BlvsDecoder* blvs_;
};

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_DECODER_AMBISONIC_BINAURAL_DECODER_H_
