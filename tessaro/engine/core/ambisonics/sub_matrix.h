// Rotation blocks applied to ambisonic channel buffers, with gain fades so that a change of
// rotation glides instead of jumping.
//
// SubMatrix3D: one order's (2l + 1) x (2l + 1) block; each row is a MultiChannelTimedFader, so a
// faded change moves every entry linearly over the first ramp-length samples of the next call.
// SubMatrix: a 2 x 2 rotation of one channel pair built on TimedFader gains.
// Buffers: arrays of channel pointers; inputs and outputs must be distinct buffers. Neither class
// allocates after creation; the owner serialises calls. Results: 0 success, 1 out of memory.
#ifndef TESSARO_ENGINE_CORE_AMBISONICS_SUB_MATRIX_H_
#define TESSARO_ENGINE_CORE_AMBISONICS_SUB_MATRIX_H_

#include "dsp/timed_fader.h"
#include "engine_result.h"

namespace tessaro {

class SubMatrix3D {
 public:
  // Samples processed per pass over the rows.
  static constexpr int kChunkLength = 16384;

  // Block of size x size gains, every gain 1. Returns 0, or 1 with `block` nulled.
  static int Create(SubMatrix3D*& block, int size, int rampLength);
  // Deletes and nulls the pointer; a null pointer does nothing.
  static void Destroy(SubMatrix3D*& block);

  SubMatrix3D(int size, int rampLength, INTERNAL_RESULT& result);
  virtual ~SubMatrix3D();

  int Init(int size, int rampLength);
  void Cleanup();
  // Forgets the rows without freeing them.
  void StartUnitialized();
  bool IsInitialized() const { return rows_ != nullptr; }

  int GetSize() const { return size_; }
  // Gain of row i, column j outside a fade.
  float GainAt(int row, int column) const;

  // Row i takes gains block[indexTable[i] * size + indexTable[j]], j = 0 .. size - 1: the
  // square block stored row by row, reordered by indexTable. Ramped when `fade` is set.
  void SetMatrixCoeff(const float* block, const int* indexTable, bool fade);
  // outputs[i] = sum over j of gain_ij * inputs[j], over `frames` samples from sample 0.
  void Mul(const float* const* inputs, float* const* outputs, int frames);
  // outputs[i] += the same.
  void MulAdd(const float* const* inputs, float* const* outputs, int frames);

 private:
  // A faded change of the block is still being applied.
  bool IsFading() const;
  // Through the rows' faders, from sample `offset` on.
  void ProcessWithFaders(const float* const* inputs, float* const* outputs, int offset, int frames,
                         bool add);
  void Process(const float* const* inputs, float* const* outputs, int frames, bool add);

  int rampLength_ = 0;
  // Samples of the last faded change that the faders still have to apply.
  int rampLeft_ = 0;
  int size_ = 0;
  MultiChannelTimedFader** rows_ = nullptr;
};

class SubMatrix {
 public:
  // Identity; returns 0, or 1 when out of memory.
  static int Create(SubMatrix*& block);
  // Deletes and nulls the pointer; a null pointer does nothing.
  static void Destroy(SubMatrix*& block);

  SubMatrix();
  virtual ~SubMatrix();

  // (a, b; c, d) = (cos, -sin; sin, cos) of theta radians, faded over the stored fade length.
  void SetRotationAngle(float theta);
  // Stores the fade length (samples), then as above.
  void SetRotationAngle(float theta, int samples);

  // out0 = a in0 + b in1, out1 = c in0 + d in1 over `frames` samples.
  void Mul(const float* const* inputs, float* const* outputs, int frames);
  void MulAdd(const float* const* inputs, float* const* outputs, int frames);

 private:
  int fadeLength_ = 1;
  TimedFader a_;
  TimedFader b_;
  TimedFader c_;
  TimedFader d_;
};

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_AMBISONICS_SUB_MATRIX_H_
