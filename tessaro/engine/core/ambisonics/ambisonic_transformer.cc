/*
 * Passes an ambisonic stream through per-order matrices, held either as one full block per order
 * or as one SubMatrix per pair of channels. Update frees and reallocates this storage for the
 * format, with Uses3DBlocks choosing the form. For full blocks, SetListenerRotation stores a
 * rotation, ApplyRotation expands it and hands each order its coefficients, and DoTransform runs
 * the audio through them. A failed allocation leaves everything freed, and DoTransform then does
 * nothing.
 */
#include "ambisonics/ambisonic_transformer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "ambisonics/sh_rotation.h"
#include "hx_memory.h"

namespace tessaro {

namespace {

// The order-1 block is written even for a stream without vertical orders, so the buffer always
// has room for orders 0 and 1.
constexpr int kMinimumBlockFloats = 10;

void CopyChannel(const float* input, float* output, int frames) {
  // Overlapping buffers are allowed, hence memmove. The frames test keeps a negative count from
  // becoming a huge byte size.
  if (input != output && frames > 0) std::memmove(output, input, sizeof(float) * frames);
}

// Position within order l of SID order -> block index m + l.
void SidReorderTable(int l, int* table) {
  // Pairs run from the highest degree down, +m before -m, and degree 0 comes last. For l = 2 the
  // table is 4, 0, 3, 1, 2.
  for (int k = 0; k < l; ++k) {
    table[2 * k] = 2 * l - k;
    table[2 * k + 1] = k;
  }
  table[2 * l] = l;
}

}  // namespace

int AmbisonicTransformer::Create(AmbisonicTransformer*& transformer, const AmbisonicFormat& format,
                                 bool is3D) {
  INTERNAL_RESULT result = kResultOutOfMemory;
  transformer = new (std::nothrow) AmbisonicTransformer(format, is3D, result);
  if (transformer == nullptr) return kResultOutOfMemory;
  // The constructor reports failure through result; a half-built object is destroyed here, so the
  // caller gets a null pointer along with the error.
  if (result != 0 || !transformer->IsInitialized()) Destroy(transformer);
  return result;
}

void AmbisonicTransformer::Destroy(AmbisonicTransformer*& transformer) {
  delete transformer;
  transformer = nullptr;
}

AmbisonicTransformer::AmbisonicTransformer(const AmbisonicFormat& format, bool is3D,
                                           INTERNAL_RESULT& result)
    : format_(format), is3D_(is3D) {
  InitIvanicSHRotate();
  result = Update();
}

AmbisonicTransformer::~AmbisonicTransformer() { Cleanup(); }

int AmbisonicTransformer::Update() {
  // Drops the computed coefficients too. rotation_ survives, but ApplyRotation has to run again to
  // bring it into the new blocks.
  Cleanup();
  const int V = std::max(0, std::min(format_.GetVerticalOrder(), kMaxAmbisonicOrder));
  int result = AllocateRotationMatrix(V);
  if (result == 0) {
    result = Uses3DBlocks() ? AllocateSubMatrix3D(V)
                            : AllocateSubMatrix(format_.GetHorizontalOrder(), V);
  }
  if (result != 0) Cleanup();
  return result;
}

int AmbisonicTransformer::SetAmbisonicFormat(const AmbisonicFormat& format, bool is3D) {
  format_ = format;
  is3D_ = is3D;
  return Update();
}

// Frees both forms: SetAmbisonicFormat has already replaced format_ and is3D_ by the time Update
// calls this, so they no longer tell which form was allocated.
void AmbisonicTransformer::Cleanup() {
  FreeRotationMatrix();
  FreeSubMatrix3D();
  FreeSubMatrix();
}

bool AmbisonicTransformer::IsInitialized() const {
  if (blocks_ == nullptr) return false;
  return Uses3DBlocks() ? subMatrices3D_ != nullptr : subMatrices_ != nullptr;
}

void AmbisonicTransformer::StartUnitialized() {
  blocks_ = nullptr;
  subMatrices_ = nullptr;
  subMatrixCount_ = 0;
  subMatrices3D_ = nullptr;
  subMatrix3DCount_ = 0;
}

int AmbisonicTransformer::AllocateRotationMatrix(int verticalOrder) {
  FreeRotationMatrix();
  const int size = std::max(kMinimumBlockFloats, PackedRotationSize(verticalOrder));
  blocks_ = static_cast<float*>(hx_malloc(sizeof(float) * size));
  if (blocks_ == nullptr) return kResultOutOfMemory;
  // With zeros in place of the identity's ones, IsInvariant stays false until ApplyRotation has
  // written the blocks.
  std::fill(blocks_, blocks_ + size, 0.0f);
  return 0;
}

int AmbisonicTransformer::AllocateSubMatrix3D(int verticalOrder) {
  FreeSubMatrix3D();
  const int count = std::max(verticalOrder, 0);
  // At least one slot is requested, so a stream with V = 0 still gets a non-null array, which
  // IsInitialized takes as the sign of success.
  subMatrices3D_ = static_cast<SubMatrix3D**>(hx_malloc(sizeof(SubMatrix3D*) * std::max(count, 1)));
  if (subMatrices3D_ == nullptr) return kResultOutOfMemory;
  // The entries must be null before the count is set: if a Create fails midway, FreeSubMatrix3D
  // walks the whole array, including entries not yet created.
  std::fill(subMatrices3D_, subMatrices3D_ + count, nullptr);
  subMatrix3DCount_ = count;
  for (int l = 1; l <= count; ++l) {
    if (SubMatrix3D::Create(subMatrices3D_[l - 1], 2 * l + 1, kRampLength) != 0) {
      FreeSubMatrix3D();
      return kResultOutOfMemory;
    }
  }
  return 0;
}

int AmbisonicTransformer::AllocateSubMatrix(int horizontalOrder, int verticalOrder) {
  FreeSubMatrix();
  // Orders 1 .. V need l pairs each and every order above V needs one: V (V + 1) / 2 + (H - V),
  // which simplifies to this. H = 3, V = 2 gives 1 + 2 + 1 = 4.
  const int count = std::max(0, horizontalOrder + verticalOrder * (verticalOrder - 1) / 2);
  subMatrices_ = new (std::nothrow) SubMatrix[std::max(count, 1)];
  if (subMatrices_ == nullptr) return kResultOutOfMemory;
  subMatrixCount_ = count;
  return 0;
}

void AmbisonicTransformer::FreeRotationMatrix() {
  hx_free(blocks_);
  blocks_ = nullptr;
}

void AmbisonicTransformer::FreeSubMatrix3D() {
  if (subMatrices3D_ != nullptr) {
    for (int i = 0; i < subMatrix3DCount_; ++i) SubMatrix3D::Destroy(subMatrices3D_[i]);
    hx_free(subMatrices3D_);
  }
  subMatrices3D_ = nullptr;
  subMatrix3DCount_ = 0;
}

void AmbisonicTransformer::FreeSubMatrix() {
  delete[] subMatrices_;
  subMatrices_ = nullptr;
  subMatrixCount_ = 0;
}

void AmbisonicTransformer::SetListenerRotation(const RotationMatrix& rotation) {
  // Takes effect at the next ApplyRotation; until then the matrices keep their coefficients.
  rotation_ = rotation;
}

void AmbisonicTransformer::ApplyRotation(bool fade) {
  if (blocks_ == nullptr) return;
  rotation_.ToLinear(blocks_);
  const int V = std::min(format_.GetVerticalOrder(), kMaxAmbisonicOrder);
  // Builds on the values ToLinear has just put into blocks_, so the two calls cannot be swapped.
  IvanicSHRotateOneFunc(blocks_, V);
  if (subMatrices3D_ == nullptr) return;
  int reorder[2 * kMaxAmbisonicOrder + 1];
  // Order l sits at index l - 1. The reorder table lets SetMatrixCoeff match blocks indexed by m +
  // l to channels in SID order.
  for (int l = 1; l <= subMatrix3DCount_; ++l) {
    SidReorderTable(l, reorder);
    subMatrices3D_[l - 1]->SetMatrixCoeff(blocks_ + idxShiftTable[l], reorder, fade);
  }
}

bool AmbisonicTransformer::IsInvariant() const {
  // Ten floats are enough: order 0, then the 3 x 3 block of order 1, which is the identity just
  // when the rotation is. The comparison is exact, so a rounding error yields false, and it
  // reflects the last ApplyRotation, not a rotation merely stored.
  static const float kIdentity[kMinimumBlockFloats] = {1, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  return blocks_ != nullptr && std::equal(kIdentity, kIdentity + kMinimumBlockFloats, blocks_);
}

void AmbisonicTransformer::DoTransform(const float* const* inputs, float* const* outputs,
                                       int frames) {
  if (!IsInitialized() || frames <= 0) return;
  CopyChannel(inputs[0], outputs[0], frames);
  const int H = format_.GetHorizontalOrder();
  const int V = format_.GetVerticalOrder();
  const int full = (V + 1) * (V + 1);
  if (Uses3DBlocks()) {
    for (int l = 1; l <= subMatrix3DCount_; ++l) {
      subMatrices3D_[l - 1]->Mul(inputs + l * l, outputs + l * l, frames);
    }
    for (int c = full; c < format_.GetChannelCount(); ++c) {
      CopyChannel(inputs[c], outputs[c], frames);
    }
    return;
  }
  // block runs on through both loops and must visit pairs in the number AllocateSubMatrix counted.
  // With H = 3 and V = 1, block 0 takes channels 1 and 2, channel 3 is copied, and blocks 1 and 2
  // start at channels 4 and 6.
  int block = 0;
  for (int l = 1; l <= V; ++l) {
    for (int k = 0; k < l && block < subMatrixCount_; ++k, ++block) {
      subMatrices_[block].Mul(inputs + l * l + 2 * k, outputs + l * l + 2 * k, frames);
    }
    // Degree 0 does not vary with azimuth and has no partner channel, so it passes through
    // unchanged.
    CopyChannel(inputs[l * l + 2 * l], outputs[l * l + 2 * l], frames);
  }
  for (int n = V + 1; n <= H && block < subMatrixCount_; ++n, ++block) {
    const int channel = full + 2 * (n - V - 1);
    subMatrices_[block].Mul(inputs + channel, outputs + channel, frames);
  }
}

float AmbisonicTransformer::Csign(int m) { return m < 0 ? -1.0f : 1.0f; }

float AmbisonicTransformer::Cphi(int m, float phi) {
  // The factor sqrt(2) applies to nonzero degrees only. For m = -2 and phi = pi / 4 the sine
  // branch gives sqrt(2) * sin(pi / 2), about 1.414.
  if (m > 0) return std::sqrt(2.0f) * std::cos(m * phi);
  if (m < 0) return std::sqrt(2.0f) * std::sin(-m * phi);
  return 1.0f;
}

const SubMatrix3D* AmbisonicTransformer::GetSubMatrix3D(int order) const {
  // Order 0 has no matrix, so valid orders start at 1; null also comes back when the full blocks
  // are not allocated. The transformer keeps ownership, and the next Update destroys the matrix.
  if (subMatrices3D_ == nullptr || order < 1 || order > subMatrix3DCount_) return nullptr;
  return subMatrices3D_[order - 1];
}

}  // namespace tessaro
