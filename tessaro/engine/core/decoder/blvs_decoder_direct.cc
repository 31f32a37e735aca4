// Binaural-direct slots of BlvsDecoder: each source convolved with its measured left/right pair,
// with a crossfade from the previous pair after a filter change.
#include <algorithm>

#include "decoder/blvs_decoder.h"
#include "dsp/equalizer.h"
#include "dsp/fft_wrapper.h"
#include "dsp/spp.h"
#include "dsp/zeroed_block.h"
#include "hx_memory.h"

namespace tessaro {

namespace {

// Takes the pointer by reference, so a table entry is null once its block is gone and cannot be
// freed through that entry again.
void Free(float*& block) {
  hx_free(block);
  block = nullptr;
}

}  // namespace

// The record sits directly behind the two N-float spectra of the left block, so it moves and dies
// with that block. The slot index is not checked here; callers have to pass one below slotCount_.
BlvsDecoder::DirectSlotControl* BlvsDecoder::SlotControl(int slot) const {
  return reinterpret_cast<DirectSlotControl*>(slotLeftRecords_[slot] + 2 * FftSize());
}

// Works in two stages, each undone completely on failure: first room in the four parallel pointer
// tables, then the slot's own four blocks. slotCount_ rises only after everything is stored, so a
// failed call leaves existing slots as they were. If the second stage fails after a growth, the
// larger tables stay and the next call uses them.
int BlvsDecoder::AddBinauralDirectSource() {
  if (slotCount_ == slotCapacity_) {
    // Capacity goes 0, 4, 8, 16 and so on, so repeated additions seldom reallocate.
    const int capacity = slotCapacity_ > 0 ? 2 * slotCapacity_ : 4;
    const size_t bytes = sizeof(float*) * static_cast<size_t>(capacity);
    // Starts as nulls so that the failure path can pass all four entries to hx_free, however many
    // were allocated.
    float** grown[4] = {};
    for (float**& array : grown) {
      array = static_cast<float**>(hx_malloc(bytes));
      if (!array) {
        for (float** made : grown) hx_free(made);
        return kResultOutOfMemory;
      }
    }
    float*** current[4] = {&slotLeftRecords_, &slotRightSpectra_, &slotLeftOverlaps_,
                           &slotRightOverlaps_};
    // Nothing here can fail, so the four tables change over together. Only the block pointers are
    // copied; the slot blocks stay where they are.
    for (int i = 0; i < 4; ++i) {
      if (slotCount_ > 0) {
        hx_memcpy(grown[i], *current[i], sizeof(float*) * static_cast<size_t>(slotCount_));
      }
      hx_free(*current[i]);
      *current[i] = grown[i];
    }
    slotCapacity_ = capacity;
  }

  // Two spectra per ear; the left block also carries the slot's control record behind them.
  const size_t spectra = 2 * static_cast<size_t>(FftSize());
  // Rounds the record's size up to whole floats, because the block is allocated in floats.
  const size_t control = (sizeof(DirectSlotControl) + sizeof(float) - 1) / sizeof(float);
  // Zeroed spectra make a slot that is rendered before its first filter update produce silence.
  float* left = AllocateZeroed<float>(spectra + control);
  float* right = AllocateZeroed<float>(spectra);
  float* leftOverlap = AllocateZeroed<float>(ElementCount(slotOverlapLength_));
  float* rightOverlap = AllocateZeroed<float>(ElementCount(slotOverlapLength_));
  if (!left || !right || !leftOverlap || !rightOverlap) {
    Free(left);
    Free(right);
    Free(leftOverlap);
    Free(rightOverlap);
    return kResultOutOfMemory;
  }
  // No bank has been rendered yet and the current bank is 1, so the first update flips to bank 0.
  // Speaker indices of -1 match no real speaker pair, which keeps that first update from being
  // skipped as unchanged.
  new (left + 2 * FftSize()) DirectSlotControl{kNoBank, 1, -1, -1, 0.0f, {0, 0}, 0};
  slotLeftRecords_[slotCount_] = left;
  slotRightSpectra_[slotCount_] = right;
  slotLeftOverlaps_[slotCount_] = leftOverlap;
  slotRightOverlaps_[slotCount_] = rightOverlap;
  ++slotCount_;
  return 0;
}

// An index out of range is ignored. Later slots shift down by one, so callers holding indices
// above the removed one must lower them: after removing slot 0, the old slot 2 is slot 1. Filters,
// tails and control records stay with their slots because only pointers move.
void BlvsDecoder::RemoveBinauralDirectSource(int slot) {
  if (slot < 0 || slot >= slotCount_) return;
  Free(slotLeftRecords_[slot]);
  Free(slotRightSpectra_[slot]);
  Free(slotLeftOverlaps_[slot]);
  Free(slotRightOverlaps_[slot]);
  for (int i = slot; i + 1 < slotCount_; ++i) {
    slotLeftRecords_[i] = slotLeftRecords_[i + 1];
    slotRightSpectra_[i] = slotRightSpectra_[i + 1];
    slotLeftOverlaps_[i] = slotLeftOverlaps_[i + 1];
    slotRightOverlaps_[i] = slotRightOverlaps_[i + 1];
  }
  --slotCount_;
}

void BlvsDecoder::CleanupSources() {
  while (slotCount_ > 0) RemoveBinauralDirectSource(slotCount_ - 1);
  // The tables can go only now, since the removals above reach the slot blocks through them.
  hx_free(slotLeftRecords_);
  hx_free(slotRightSpectra_);
  hx_free(slotLeftOverlaps_);
  hx_free(slotRightOverlaps_);
  slotLeftRecords_ = slotRightSpectra_ = slotLeftOverlaps_ = slotRightOverlaps_ = nullptr;
  slotCapacity_ = 0;
}

// Gives each slot longer, zeroed tails; whatever was still ringing in the old ones is dropped.
// Expects a length no smaller than the present one. Then a failure partway is harmless: some slots
// already have longer buffers, but slotOverlapLength_ keeps the old value, which fits both kinds.
int BlvsDecoder::GrowDirectOverlaps(int length) {
  for (int slot = 0; slot < slotCount_; ++slot) {
    float* left = AllocateZeroed<float>(ElementCount(length));
    float* right = AllocateZeroed<float>(ElementCount(length));
    if (!left || !right) {
      Free(left);
      Free(right);
      return kResultOutOfMemory;
    }
    Free(slotLeftOverlaps_[slot]);
    Free(slotRightOverlaps_[slot]);
    slotLeftOverlaps_[slot] = left;
    slotRightOverlaps_[slot] = right;
  }
  slotOverlapLength_ = length;
  return 0;
}

void BlvsDecoder::UpdateBinauralDirectFilter(const float** pair, float weight, float* spectrum,
                                             int length) {
  const int n = FftSize();
  length = std::min(std::max(length, 0), n);
  for (int t = 0; t < length; ++t) {
    spectrum[t] = (1.0f - weight) * pair[0][t] + weight * pair[1][t];
  }
  // The transform works in place on N floats, and the bank still holds an older spectrum, so the
  // rest must be cleared.
  if (n > length) hx_memset(spectrum + length, 0, sizeof(float) * static_cast<size_t>(n - length));
  fft_->Forward_I(spectrum);
}

void BlvsDecoder::UpdateBinauralDirectFilters(const float** left, const float** right, float weight,
                                              int length, int speakerA, int speakerB, int slot) {
  if (slot < 0 || slot >= slotCount_) return;
  // Longer filters than the slots were sized for would overrun their tails.
  length = std::min(std::max(length, 0), maxFilterLength_);
  directFilterLength_ = length;
  DirectSlotControl* control = SlotControl(slot);
  // An unchanged selection must return before the bank flip, or each repeated call would make the
  // renderer see a new filter.
  if (control->speakerA == speakerA && control->speakerB == speakerB && control->weight == weight) {
    return;
  }
  // The new filter goes into the other bank, leaving the one last rendered intact as the start of
  // the fade. A second update before the next render flips back to that rendered bank, so the
  // renderer sees no change and plays the second filter without a fade.
  control->currentBank ^= 1;
  control->speakerA = speakerA;
  control->speakerB = speakerB;
  control->weight = weight;
  control->bankLength[control->currentBank] = length;
  const int offset = control->currentBank * FftSize();
  UpdateBinauralDirectFilter(left, weight, slotLeftRecords_[slot] + offset, length);
  UpdateBinauralDirectFilter(right, weight, slotRightSpectra_[slot] + offset, length);
}

// Silences the tails and forgets what was selected and rendered, but keeps the spectra, their
// lengths and the current bank. The next update is therefore taken even if its values equal the
// old ones, and the next render starts without a fade.
void BlvsDecoder::ResetBuffersDirectAdd() {
  for (int slot = 0; slot < slotCount_; ++slot) {
    DirectSlotControl* control = SlotControl(slot);
    control->previousBank = kNoBank;
    control->speakerA = -1;
    control->speakerB = -1;
    control->weight = 0.0f;
    control->overlapLength = 0;
    if (slotOverlapLength_ > 0) {
      const size_t bytes = sizeof(float) * static_cast<size_t>(slotOverlapLength_);
      hx_memset(slotLeftOverlaps_[slot], 0, bytes);
      hx_memset(slotRightOverlaps_[slot], 0, bytes);
    }
  }
}

// Needs the source spectrum in block_ and leaves it unchanged, so one forward transform serves
// both ears and both banks. The product is transformed back in place.
void BlvsDecoder::MultiplyAndInverse(const float* spectrum, float* product) const {
  spp::MultiplyPerm(spectrum, block_, product, FftSize() / 2);
  fft_->Inverse_I(product);
}

// Overlap-add convolution: the frame is cut into hops short enough that hop plus tail fills N
// exactly, and each block's tail is kept in the slot for the next block or call. Adds to the
// output, so the caller clears or fills it beforehand.
void BlvsDecoder::ProcessDirectAdd(const float* source, float gain, float** out, int slot) {
  if (slot < 0 || slot >= slotCount_) return;
  const int n = FftSize();
  DirectSlotControl* control = SlotControl(slot);
  // The longer of the slot's two filters: both banks' products must fit the tail.
  const int length = std::max(control->bankLength[0], control->bankLength[1]);
  bool equalize = equalizer_ && equalizer_->IsEnabled();
  int equalizerLength = equalize ? equalizer_->GetFilterLength() : 0;
  // An equalizer response that does not fit the room reserved for the tail (or leaves no hop) is
  // not applied: the overlap buffers would overrun.
  if (equalize && (std::max(0, length + equalizerLength - 1) > slotOverlapLength_ ||
                   length + equalizerLength - 1 >= n)) {
    equalize = false;
    equalizerLength = 0;
  }
  const int overlapLength = std::max(0, length + equalizerLength - 1);
  const int hop = n - overlapLength;
  if (hop < 1) return;
  const int frames = frameLength_;
  // Rounds up. With N = 512, 64 filter taps and 33 equalizer taps the tail is 96 and the hop 416,
  // so a frame of 256 takes (256 + 415) / 416 = 1 block.
  const int blocks = (frames + hop - 1) / hop;
  float* work[5] = {previousLeft_, previousRight_, currentLeft_, currentRight_, block_};
  for (float* array : work) hx_memset(array, 0, sizeof(float) * static_cast<size_t>(n));

  float* leftSpectra = slotLeftRecords_[slot];
  float* rightSpectra = slotRightSpectra_[slot];
  float* leftOverlap = slotLeftOverlaps_[slot];
  float* rightOverlap = slotRightOverlaps_[slot];
  // A longer tail than the last call's starts with the zeros a shorter filter left there.
  if (overlapLength > control->overlapLength) {
    const int grown = overlapLength - control->overlapLength;
    hx_memset(leftOverlap + control->overlapLength, 0, sizeof(float) * grown);
    hx_memset(rightOverlap + control->overlapLength, 0, sizeof(float) * grown);
  }
  control->overlapLength = overlapLength;
  // The fade runs over the first N/2 - 1 samples of the first block after a change.
  const int fadeSpan = n / 2 - 2;
  for (int b = 0; b < blocks; ++b) {
    const int offset = b * hop;
    const int count = b == blocks - 1 ? frames - (blocks - 1) * hop : hop;
    spp::Scale(source + offset, gain, block_, count);
    hx_memset(block_ + count, 0, sizeof(float) * static_cast<size_t>(n - count));
    fft_->Forward_I(block_);
    // Applied to the source spectrum, so both ears and both sides of a fade get the same
    // equalization from one call.
    if (equalize) equalizer_->ApplyTF(fft_, block_);

    bool crossfade = false;
    // previousBank is brought up to date at once, so only the first block after a change fades.
    // With kNoBank there is no earlier filter to fade from.
    if (control->previousBank != control->currentBank) {
      crossfade = control->previousBank != kNoBank;
      control->previousBank = control->currentBank;
    }
    const int current = control->currentBank * n;
    MultiplyAndInverse(leftSpectra + current, currentLeft_);
    MultiplyAndInverse(rightSpectra + current, currentRight_);
    // The span is 0 for N = 4, where the ratio below would divide by zero; the new filter then
    // applies at once.
    if (crossfade && fadeSpan > 0) {
      const int other = (control->currentBank ^ 1) * n;
      MultiplyAndInverse(leftSpectra + other, previousLeft_);
      MultiplyAndInverse(rightSpectra + other, previousRight_);
      for (int j = 0; j <= fadeSpan; ++j) {
        const float r = static_cast<float>(j) / static_cast<float>(fadeSpan);
        currentLeft_[j] = r * currentLeft_[j] + (1.0f - r) * previousLeft_[j];
        currentRight_[j] = r * currentRight_[j] + (1.0f - r) * previousRight_[j];
      }
    }
    // Added after the fade, so the tail of earlier input rings out at full level. It is added over
    // its whole length, even past `count`: with a tail of 63 and a last block of 10 samples, the
    // 53 samples not yet due stay in the buffer and are saved again below.
    spp::Add(currentLeft_, leftOverlap, currentLeft_, overlapLength);
    spp::Add(currentRight_, rightOverlap, currentRight_, overlapLength);
    spp::Add(out[0] + offset, currentLeft_, out[0] + offset, count);
    spp::Add(out[1] + offset, currentRight_, out[1] + offset, count);
    if (overlapLength > 0) {
      const size_t bytes = sizeof(float) * static_cast<size_t>(overlapLength);
      // Stays inside the buffer because count is at most the hop, and hop plus tail is N.
      hx_memcpy(leftOverlap, currentLeft_ + count, bytes);
      hx_memcpy(rightOverlap, currentRight_ + count, bytes);
    }
  }
}

}  // namespace tessaro
