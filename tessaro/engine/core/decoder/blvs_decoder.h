// FFT-convolution decoder from an ambisonic stream to two ears, plus binaural-direct sources.
//
// HOA path: every ambisonic channel is convolved with its own filter and the results are summed
// per ear. With one ear's filters (mode 0: left-ear set, mode 1: right-ear set) the symmetric
// channels (bank A) sum to S and the antisymmetric ones (bank B) to A, and the ears are S + A and
// S - A; the stream is filtered in place. With both ears' filters (mode 2) bank A holds the left
// filters and bank B the right ones, and the stream is filtered through copies. Mode -1: no
// filters, the 3D path is silent.
//
// Direct path: each binaural-direct source owns a slot with a measured left/right pair blended
// between two distances. A filter change keeps the previous pair in the other of two spectrum
// banks, and the next processed block fades from it to the new pair over N/2 - 1 samples.
//
// Buffers: channels and outputs are arrays of FrameLength() floats, owned by the caller. Filter
// tables point into the HRTF set and are only read during the update.
//
// Threads and memory: no locks; the owner serialises every call. Allocation happens in Create,
// UpdateHoaFilters, SetFrameLength, SetEqualizer and AddBinauralDirectSource only; Process and
// ProcessDirectAdd allocate nothing. Results: 0 success, 1 out of memory, 2 invalid arguments.
#ifndef TESSARO_ENGINE_CORE_DECODER_BLVS_DECODER_H_
#define TESSARO_ENGINE_CORE_DECODER_BLVS_DECODER_H_

#include <stddef.h>
#include <stdint.h>

#include <new>

#include "decoder/signal_type.h"
#include "engine_result.h"

namespace tessaro {

// Result out-parameter of engine constructors (0 success, 1 out of memory, 2 invalid).

class Equalizer;
class FftFilter;
class FftWrapper;

class BlvsDecoder {
 public:
  // Builds the FFT of 2^fftOrder points and the channel lists from `types`; no filter bank exists
  // until UpdateHoaFilters. `table` (N floats, may be null) is copied and kept; `pairing` (one
  // partner index per channel, may be null) is borrowed for the decoder's life. Filters may be up
  // to maxFilterLength taps, and extraLength taps are reserved for an equalizer's response.
  static int Create(BlvsDecoder*& decoder, const float* table, const int* pairing,
                    const SIGNAL_TYPE* types, int channelCount, int fftOrder, bool spectraOnly,
                    int frameLength, int maxFilterLength, int extraLength);
  static void Destroy(BlvsDecoder*& decoder);

  BlvsDecoder(const float* table, const int* pairing, const SIGNAL_TYPE* types, int channelCount,
              int fftOrder, bool spectraOnly, int frameLength, int maxFilterLength, int extraLength,
              INTERNAL_RESULT& result);
  virtual ~BlvsDecoder();

  int Init(const float* table, const int* pairing, const SIGNAL_TYPE* types, int channelCount,
           int fftOrder, bool spectraOnly, int frameLength, int maxFilterLength, int extraLength);
  void Cleanup();
  void StartUnitialized();
  bool IsInitialized() const;

  // Loads `count` channel filters of sizes[c] taps; left[c] and right[c] are the two ears'
  // filters of channel c. Entry 0 of each table decides the mode; both null releases the banks.
  // Returns 2 (nothing changed) when count exceeds the channel count at creation or a size
  // exceeds the maximum filter length.
  int UpdateHoaFilters(const float* const* left, const float* const* right, const int* sizes,
                       const SIGNAL_TYPE* types, int count);

  // Decodes one frame: out[0] left, out[1] right. In modes 0 and 1 `channels` is overwritten.
  void Process(float** channels, float** out);

  int AddBinauralDirectSource();
  // Later slots move down by one.
  void RemoveBinauralDirectSource(int slot);
  // left[0]/right[0] are speaker A's pair, left[1]/right[1] speaker B's; the slot's filter is
  // (1 - weight) A + weight B over `length` taps; longer filters are cut to the maximum filter
  // length.
  void UpdateBinauralDirectFilters(const float** left, const float** right, float weight,
                                   int length, int speakerA, int speakerB, int slot);
  // Writes (1 - weight) pair[0] + weight pair[1] for `length` taps into `spectrum`, zero-fills it
  // to N and transforms it.
  void UpdateBinauralDirectFilter(const float** pair, float weight, float* spectrum, int length);
  // Forgets every slot's previous filter and tail, so the next filter starts without a fade.
  void ResetBuffersDirectAdd();
  // Adds gain x source (FrameLength() samples) filtered through the slot into out[0] and out[1].
  void ProcessDirectAdd(const float* source, float gain, float** out, int slot);

  // Attaches (null: detaches) an equalizer to both banks and the direct path. The HOA banks use it
  // from the next UpdateHoaFilters. Grows the slots' tails when its response is longer than the
  // extra length; returns 1 when that fails (the direct path then stays unequalized).
  int SetEqualizer(Equalizer* equalizer);
  // In mode 2 the stream copies are reallocated here; returns 1 when that fails (the 3D path is
  // then silent until a later update succeeds).
  int SetFrameLength(int frameLength);
  void Enable3D(bool enable) { enabled3D_ = enable; }
  bool Is3DEnabled() const { return enabled3D_; }

  // Records come from the engine allocator (hx_malloc).
  static void* operator new(size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* block) noexcept;

  int Mode() const { return mode_; }
  int FftSize() const { return 1 << fftOrder_; }
  int FrameLength() const { return frameLength_; }
  int MaxFilterLength() const { return maxFilterLength_; }
  int ExtraLength() const { return extraLength_; }
  int BinauralDirectSourceCount() const { return slotCount_; }
  // Taps of the most recent UpdateBinauralDirectFilters of any slot.
  int DirectFilterLength() const { return directFilterLength_; }
  // Current filter length of bank A (0 without banks).
  int BankAFilterLength() const;

 private:
  struct DirectSlotControl {
    uint8_t previousBank;
    uint8_t currentBank;
    int32_t speakerA;
    int32_t speakerB;
    float weight;
    // Taps of the filter held in each bank: a slot is convolved with its own lengths, since
    // speakers of different containers may differ in length.
    int32_t bankLength[2];
    // Overlap samples the last processing call left valid.
    int32_t overlapLength;
  };
  static constexpr uint8_t kNoBank = 255;

  int SetupFFTs(int mode);
  void CleanupFFTs();
  int InitBuffers();
  int InitTmpBuffers();
  void CleanupBuffers();
  void CleanupTmpBuffers();
  void CleanupSources();
  int AllocateInputCopies(int count, int frames);
  void FreeInputCopies();
  int DirectOverlapLength() const;
  int GrowDirectOverlaps(int length);
  DirectSlotControl* SlotControl(int slot) const;
  void ProcessStreamInPlace(float** channels, float** out);
  void ProcessStreamCopies(float** channels, float** out);
  void Process3DOff(float** channels, float** out);
  void MultiplyAndInverse(const float* spectrum, float* product) const;

  int frameLength_;
  int maxFilterLength_;
  int extraLength_;
  Equalizer* equalizer_;
  int fftOrder_;
  FftWrapper* fft_;
  FftFilter* bankA_;
  FftFilter* bankB_;
  float* table_;
  const int* pairing_;
  int16_t* symmetricChannels_;
  int16_t* antisymmetricChannels_;
  float** inputsA_;
  float** inputsB_;
  int updateChannelCount_;
  int createChannelCount_;
  int updateSymmetricCount_;
  int updateAntisymmetricCount_;
  int createSymmetricCount_;
  int createAntisymmetricCount_;
  bool enabled3D_;
  bool spectraOnly_;
  int mode_;
  // Mode 2 stream copies: inputsA_[c] and inputsB_[c] for c < copyCount_, copyLength_ floats.
  int copyCount_;
  int copyLength_;
  float* previousLeft_;
  float* previousRight_;
  float* currentLeft_;
  float* currentRight_;
  float* block_;
  int slotCount_;
  int slotCapacity_;
  float** slotLeftRecords_;
  float** slotRightSpectra_;
  float** slotLeftOverlaps_;
  float** slotRightOverlaps_;
  // Floats held by every slot's overlap: room for the longest filter plus equalizer response.
  int slotOverlapLength_;
  int directFilterLength_;
};

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_DECODER_BLVS_DECODER_H_
