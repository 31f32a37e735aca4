// FIR equalizer of the binaural output: one impulse response per sampling rate in a fixed number
// of slots, the slot of the renderer's rate selected, and the selected response applied either
// as a transfer function folded into packed spectra (ApplyTF, for the FFT filters) or as a
// direct-form FIR across frames over the two ear signals (ApplyIR, 3D rendering off).
//
// Sizes: N = 2^FFT order; a transfer function is the packed N-point spectrum of the response.
// A response of a taps needs 1 <= a, a - 1 <= filter length, a - 1 <= frame length and
// 2a - 1 <= N; AddIR refuses any other with code 2.
// Ownership: the equalizer owns its slots, buffers and FFT; its creator owns it until it is
// attached to a Mixer, which then destroys it. Spectra and ear arrays belong to the caller.
// Threads and memory: no locks, the owner serialises every call; ApplyTF and ApplyIR allocate
// nothing. Result codes: 0 success, 1 out of memory, 2 invalid response, 3 no free slot.
#ifndef TESSARO_ENGINE_CORE_DSP_EQUALIZER_H_
#define TESSARO_ENGINE_CORE_DSP_EQUALIZER_H_

#include <cstddef>
#include <new>

#include "engine_result.h"

namespace tessaro {

class FftWrapper;

class Equalizer {
 public:
  // 0, 1 (out of memory) or 2 (FFT order outside the range FftWrapper accepts); on failure the
  // pointer is null.
  static int Create(Equalizer*& equalizer, int fftOrder, float gainFactor, int slotCount,
                    int frameLength, int filterLength);
  // Deletes the equalizer (nothing for null) and nulls the pointer.
  static void Destroy(Equalizer*& equalizer);

  Equalizer(int fftOrder, float gainFactor, int slotCount, int frameLength, int filterLength,
            INTERNAL_RESULT& result);
  virtual ~Equalizer();

  bool IsInitialized() const;
  void StartUnitialized();
  // Stores the arguments, allocates the slots and creates the FFT; cleans nothing up on failure.
  int Init(int fftOrder, float gainFactor, int slotCount, int frameLength, int filterLength);
  void Cleanup();

  // Stores a copy of `length` taps for `samplingRate` Hz in the first free slot; slotIndex is the
  // slot used, -1 on failure. 0, 1, 2 (response refused, see above) or 3 (no free slot).
  int AddIR(float samplingRate, const float* taps, int length, int& slotIndex);
  // Empties a slot (indexes outside the table are ignored); the selection is kept.
  void RemoveIR(int slotIndex);
  // Selects the first slot whose rate equals samplingRate exactly; none: -1 and false.
  bool SelectIR(float samplingRate);
  // Samples per channel of ApplyIR; 0, or 1 when the frame buffers could not be regrown.
  int SetFrameLength(int frameLength);
  // Switching on clears the FIR histories.
  void Enable(bool enable);

  // Multiplies the packed spectrum in place by the selected transfer function. Nothing without a
  // selected response, or when `fft` is not of the equalizer's size N.
  void ApplyTF(FftWrapper* fft, float* spectrum);
  // Filters both arrays (frame length samples each) in place with the selected response,
  // continuing from the previous frame. Nothing without a selected response or buffers.
  void ApplyIR(float* left, float* right);

  // Ensures the histories and frame buffers, clears the histories, and returns a new copy of the
  // taps and the new transfer function (2N floats). 0, or 1 with the four buffers freed.
  int AllocateTF(const float* taps, int length, float*& impulseResponse, float*& transferFunction);
  // Allocate the missing histories (filter length floats) / frame buffers (frame capacity +
  // filter length floats): 0, or 1 with nothing freed.
  int AllocateMemory();
  int AllocateFilter();
  void CleanupMemory();
  void CleanupFilter();
  void ResetMemory();

  bool IsEnabled() const { return enabled_; }
  float GetGainFactor() const { return gainFactor_; }
  int GetFilterLength() const { return filterLength_; }
  int GetFftOrder() const { return fftOrder_; }
  int GetFrameLength() const { return frameLength_; }
  int GetSlotCount() const { return slotCount_; }
  int GetSelectedSlot() const { return selectedSlot_; }
  // Transfer function of a slot (N packed floats), null for a free slot or outside the table.
  const float* GetTransferFunction(int slotIndex) const;

  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* block) noexcept;

 private:
  struct Slot {
    float sampling_rate;
    float* impulse_response;
    int length;
    float* transfer_function;
  };

  bool IsResponseUsable(const float* taps, int length) const;
  void FilterChannel(const Slot& slot, float* samples, float* frame, float* history);

  int fftOrder_ = 0;
  int frameLength_ = 0;
  int frameCapacity_ = 0;
  Slot* slots_ = nullptr;
  int slotCount_ = 0;
  int selectedSlot_ = -1;
  int filterLength_ = 0;
  float gainFactor_ = 1.0f;
  FftWrapper* fft_ = nullptr;
  bool enabled_ = false;
  float* leftFrame_ = nullptr;
  float* rightFrame_ = nullptr;
  float* leftHistory_ = nullptr;
  float* rightHistory_ = nullptr;
};

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_DSP_EQUALIZER_H_
