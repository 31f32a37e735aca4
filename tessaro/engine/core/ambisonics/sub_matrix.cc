/*
 * Applies rotation matrices to channel buffers, with the gains held in faders. In SubMatrix3D,
 * SetMatrixCoeff hands new gains to the row faders and notes in rampLeft_ how many samples they
 * still have to ramp; Process sends that many through the faders and the rest through the faster
 * steady_gains::Block. SubMatrix does the 2 x 2 case with four faders and no such split.
 */
#include "ambisonics/sub_matrix.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "ambisonics/steady_gain_kernels.h"
#include "hx_memory.h"

namespace tessaro {

namespace {

// Largest block: order 12.
constexpr int kMaxBlockSize = steady_gains::kMaxBlockSize;

}  // namespace

int SubMatrix3D::Create(SubMatrix3D*& block, int size, int rampLength) {
  INTERNAL_RESULT result = kResultOutOfMemory;
  block = new (std::nothrow) SubMatrix3D(size, rampLength, result);
  if (block == nullptr) return kResultOutOfMemory;
  // Destroy also nulls the pointer, so a failed Create leaves the caller nothing to free.
  if (result != 0) Destroy(block);
  return result;
}

void SubMatrix3D::Destroy(SubMatrix3D*& block) {
  delete block;
  block = nullptr;
}

SubMatrix3D::SubMatrix3D(int size, int rampLength, INTERNAL_RESULT& result) {
  result = Init(size, rampLength);
}

SubMatrix3D::~SubMatrix3D() { Cleanup(); }

int SubMatrix3D::Init(int size, int rampLength) {
  // Frees the rows of an earlier Init; on a new object rows_ is null and this frees nothing.
  Cleanup();
  // The upper bound keeps size_ within the stack arrays of SetMatrixCoeff and Process.
  size = std::max(0, std::min(size, kMaxBlockSize));
  // At least one pointer is requested, so size 0 still gets real storage and a null result can be
  // read as out of memory.
  rows_ = static_cast<MultiChannelTimedFader**>(
      hx_malloc(sizeof(MultiChannelTimedFader*) * std::max(size, 1)));
  if (rows_ == nullptr) return kResultOutOfMemory;
  // The rows are nulled before size_ is set, so that Cleanup after a failure halfway finds null,
  // not garbage, in the rows not yet created.
  std::fill(rows_, rows_ + size, nullptr);
  size_ = size;
  rampLength_ = rampLength;
  for (int i = 0; i < size; ++i) {
    if (MultiChannelTimedFader::Create(rows_[i], size, rampLength) != 0) {
      Cleanup();
      return kResultOutOfMemory;
    }
  }
  return 0;
}

void SubMatrix3D::Cleanup() {
  if (rows_ != nullptr) {
    for (int i = 0; i < size_; ++i) MultiChannelTimedFader::Destroy(rows_[i]);
    hx_free(rows_);
  }
  StartUnitialized();
}

// Cleanup calls this after freeing, which makes a second Cleanup harmless. Called on its own while
// rows are held, it drops the last pointer to them.
void SubMatrix3D::StartUnitialized() {
  rows_ = nullptr;
  size_ = 0;
  rampLeft_ = 0;
}

float SubMatrix3D::GainAt(int row, int column) const { return rows_[row]->GainAt(column); }

void SubMatrix3D::SetMatrixCoeff(const float* block, const int* indexTable, bool fade) {
  float gains[kMaxBlockSize];
  for (int i = 0; i < size_; ++i) {
    // The table reorders rows and columns alike: for size 3 and table {2, 0, 1}, row 0 takes block
    // entries 8, 6 and 7. Its entries must lie in 0 .. size_ - 1.
    for (int j = 0; j < size_; ++j) gains[j] = block[indexTable[i] * size_ + indexTable[j]];
    rows_[i]->SetGains(gains, 1.0f, fade);
  }
  // Row 0 speaks for the block, as the rows share one ramp length and receive their gains
  // together.
  rampLeft_ = fade && size_ > 0 ? rows_[0]->RampLength() : 0;
}

bool SubMatrix3D::IsFading() const {
  for (int i = 0; i < size_; ++i) {
    if (rows_[i]->IsPending()) return true;
  }
  return false;
}

void SubMatrix3D::ProcessWithFaders(const float* const* inputs, float* const* outputs, int offset,
                                    int frames, bool add) {
  // A call of 20000 frames runs as 16384 and then 3616, with all rows finishing one chunk before
  // the next begins.
  for (int end = offset + frames; offset < end; offset += kChunkLength) {
    const int chunk = std::min(kChunkLength, end - offset);
    for (int i = 0; i < size_; ++i) {
      if (add) {
        rows_[i]->MulAdd(inputs, outputs[i], size_, offset, chunk);
      } else {
        rows_[i]->Mul(inputs, outputs[i], size_, offset, chunk);
      }
    }
  }
}

void SubMatrix3D::Process(const float* const* inputs, float* const* outputs, int frames, bool add) {
  if (frames <= 0) return;
  int done = 0;
  if (IsFading()) {
    // The faders apply what is left of the ramp; the rest of the call runs on the held gains.
    done = rampLeft_ > 0 ? std::min(rampLeft_, frames) : frames;
    ProcessWithFaders(inputs, outputs, 0, done, add);
    rampLeft_ = std::max(0, rampLeft_ - done);
    // Rows that are still pending after the counted ramp keep the faders for the remainder, since
    // the kernel would ignore their fade.
    if (done < frames && IsFading()) {
      ProcessWithFaders(inputs, outputs, done, frames - done, add);
      return;
    }
  }
  if (done == frames) return;
  // Held gains: the block in one pass, each output summed in registers.
  float gains[kMaxBlockSize * kMaxBlockSize];
  for (int i = 0; i < size_; ++i) {
    for (int j = 0; j < size_; ++j) gains[i * size_ + j] = rows_[i]->GainAt(j);
  }
  steady_gains::Block(gains, size_, inputs, outputs, done, frames - done, add);
}

void SubMatrix3D::Mul(const float* const* inputs, float* const* outputs, int frames) {
  Process(inputs, outputs, frames, false);
}

void SubMatrix3D::MulAdd(const float* const* inputs, float* const* outputs, int frames) {
  Process(inputs, outputs, frames, true);
}

int SubMatrix::Create(SubMatrix*& block) {
  block = new (std::nothrow) SubMatrix();
  return block != nullptr ? 0 : 1;
}

void SubMatrix::Destroy(SubMatrix*& block) {
  delete block;
  block = nullptr;
}

SubMatrix::SubMatrix() {
  a_.Init(1.0f);
  // Negative zero is what -sine yields for theta = 0, so the start state equals a rotation by 0.
  b_.Init(-0.0f);
  c_.Init(0.0f);
  d_.Init(1.0f);
}

SubMatrix::~SubMatrix() = default;

// A quarter turn gives, up to rounding, out0 = -in1 and out1 = in0.
void SubMatrix::SetRotationAngle(float theta) {
  const float cosine = std::cos(theta), sine = std::sin(theta);
  a_.SetGain(cosine, fadeLength_);
  b_.SetGain(-sine, fadeLength_);
  c_.SetGain(sine, fadeLength_);
  d_.SetGain(cosine, fadeLength_);
}

void SubMatrix::SetRotationAngle(float theta, int samples) {
  // The length must be stored before the call below reads it; it then stays in force for later
  // calls without a length.
  fadeLength_ = samples;
  SetRotationAngle(theta);
}

void SubMatrix::Mul(const float* const* inputs, float* const* outputs, int frames) {
  // Mul overwrites and MulAdd accumulates, so this order matters: swapped, the second term would
  // be lost. inputs[0] is read again after outputs[0] is written, hence the need for distinct
  // buffers.
  a_.Mul(outputs[0], inputs[0], frames);
  b_.MulAdd(outputs[0], inputs[1], frames);
  c_.Mul(outputs[1], inputs[0], frames);
  d_.MulAdd(outputs[1], inputs[1], frames);
}

void SubMatrix::MulAdd(const float* const* inputs, float* const* outputs, int frames) {
  a_.MulAdd(outputs[0], inputs[0], frames);
  b_.MulAdd(outputs[0], inputs[1], frames);
  c_.MulAdd(outputs[1], inputs[0], frames);
  d_.MulAdd(outputs[1], inputs[1], frames);
}

}  // namespace tessaro
