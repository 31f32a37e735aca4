// Rotates an ambisonic stream (SID order) by the listener's rotation.
//
// In 3D mode the rotation is turned into one real spherical-harmonic block per order (Ivanic and
// Ruedenberg's recursion) and applied to every frame; a faded change glides over the first 128
// samples of the next DoTransform. A stream encoding a source at direction d becomes the stream
// of a source at M d. The 2 x 2 mode (horizontal pairs) holds identity blocks.
//
// Stream buffers are arrays of channel pointers in the format's channel order; inputs and outputs
// must be distinct buffers. Set-up (Create, Update, SetAmbisonicFormat) allocates; the rest does
// not. Not thread-safe: the owner serialises calls. Results: 0 success, 1 out of memory.
// Construction runs InitIvanicSHRotate if nobody has yet.
#ifndef TESSARO_ENGINE_CORE_AMBISONICS_AMBISONIC_TRANSFORMER_H_
#define TESSARO_ENGINE_CORE_AMBISONICS_AMBISONIC_TRANSFORMER_H_

#include "ambisonics/ambisonic_format.h"
#include "ambisonics/rotation_matrix.h"
#include "ambisonics/sub_matrix.h"
#include "dsp/timed_fader.h"
#include "engine_result.h"

namespace tessaro {

class AmbisonicTransformer {
 public:
  static constexpr int kRampLength = 128;

  // Copy of the format, identity rotation, then Update. On failure the transformer is deleted
  // and `transformer` nulled; returns Update's result.
  static int Create(AmbisonicTransformer*& transformer, const AmbisonicFormat& format, bool is3D);
  // Deletes and nulls the pointer; a null pointer does nothing.
  static void Destroy(AmbisonicTransformer*& transformer);

  AmbisonicTransformer(const AmbisonicFormat& format, bool is3D, INTERNAL_RESULT& result);
  virtual ~AmbisonicTransformer();

  // Frees everything, then allocates a zeroed block buffer and the blocks of the mode (3D blocks
  // for 3D mode with V >= 1, else 2 x 2 blocks). Block gains start at 1: load a rotation with
  // SetListenerRotation and ApplyRotation before the first DoTransform.
  int Update();
  // New format and mode, then Update; on failure the transformer is left empty.
  int SetAmbisonicFormat(const AmbisonicFormat& format, bool is3D);
  void Cleanup();
  // The block buffer and the blocks of the mode exist.
  bool IsInitialized() const;
  // Forgets everything without freeing.
  void StartUnitialized();

  int AllocateRotationMatrix(int verticalOrder);
  int AllocateSubMatrix3D(int verticalOrder);
  int AllocateSubMatrix(int horizontalOrder, int verticalOrder);
  void FreeRotationMatrix();
  void FreeSubMatrix3D();
  void FreeSubMatrix();

  // Stores the rotation; nothing else changes until ApplyRotation.
  void SetListenerRotation(const RotationMatrix& rotation);
  // Computes every order's block from the stored rotation and loads it, ramped over the next
  // 128 samples when `fade` is set.
  void ApplyRotation(bool fade);
  // The last computed rotation is exactly the identity.
  bool IsInvariant() const;

  // Rotates `frames` samples: channel 0 is copied, each order goes through its block. Channels
  // of a mixed-order stream beyond the full orders are copied in 3D mode and go through the
  // remaining (identity) pairs in 2 x 2 mode.
  void DoTransform(const float* const* inputs, float* const* outputs, int frames);

  // -1 for m < 0, else +1.
  static float Csign(int m);
  // sqrt(2) cos(m phi) for m > 0, sqrt(2) sin(-m phi) for m < 0, 1 for m = 0.
  static float Cphi(int m, float phi);

  const AmbisonicFormat& GetFormat() const { return format_; }
  bool Is3DMode() const { return is3D_; }
  const RotationMatrix& GetListenerRotation() const { return rotation_; }
  // Packed blocks of orders 0 .. V (see sh_rotation.h), or null.
  const float* GetRotationBlocks() const { return blocks_; }
  // The 3D block of order l = 1 .. V, or null.
  const SubMatrix3D* GetSubMatrix3D(int order) const;

 private:
  bool Uses3DBlocks() const { return is3D_ && format_.GetVerticalOrder() >= 1; }

  AmbisonicFormat format_;
  bool is3D_;
  RotationMatrix rotation_;
  float* blocks_ = nullptr;
  int subMatrixCount_ = 0;
  SubMatrix* subMatrices_ = nullptr;
  int subMatrix3DCount_ = 0;
  SubMatrix3D** subMatrices3D_ = nullptr;
};

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_AMBISONICS_AMBISONIC_TRANSFORMER_H_
