// Encodes point sources into an ambisonic stream (the mixer's internal stream: SID order, N3D).
//
// Each encoded point is an ElementarySourceDescription whose gains are the spherical harmonics
// of its direction times its distance attenuation; every change glides over 100 samples.
// Stream buffers are arrays of channel pointers in the format's channel order, each holding at
// least offset + frames samples. The encoder owns its descriptions; callers keep the pointers
// NewSource hands out. Not thread-safe: the owner serialises calls. Encoding never allocates.
// Results: 0 success, 1 out of memory. Construction runs InitEncode if nobody has yet.
#ifndef TESSARO_ENGINE_CORE_AMBISONICS_AMBISONIC_ENCODER_H_
#define TESSARO_ENGINE_CORE_AMBISONICS_AMBISONIC_ENCODER_H_

#include "ambisonics/ambisonic_format.h"
#include "ambisonics/elementary_source_description.h"
#include "dsp/attenuation.h"
#include "engine_result.h"

namespace tessaro {

class AmbisonicEncoder {
 public:
  static constexpr float kDefaultDistanceMin = 0.5f;
  static constexpr int kDefaultFadingLength = 100;

  // New encoder for a copy of `format`, without sources; returns 0 (1 when out of memory).
  static int Create(AmbisonicEncoder*& encoder, const AmbisonicFormat& format, int frameLength,
                    bool attenuation);
  // Destroys the sources and the encoder and nulls the pointer; a null pointer is only nulled.
  static void Destroy(AmbisonicEncoder*& encoder);

  AmbisonicEncoder(const AmbisonicFormat& format, int frameLength, bool attenuation);
  virtual ~AmbisonicEncoder();

  // Appends a description at (azimuth, elevation) radians and `distance` metres with the
  // source's attenuation model (borrowed, may be null for none), and fades its gains in from 1.
  // Returns 0, or 1 with nothing appended.
  int NewSource(ElementarySourceDescription*& description, float azimuth, float elevation,
                float distance, Attenuation* attenuation);
  // Moves a description; its gains glide to the new direction and distance.
  void SetSourcePosition(ElementarySourceDescription* description, float azimuth, float elevation,
                         float distance);
  // As SetSourcePosition; `changed` becomes `force`, or whether the clamped distance differs.
  void SetSourcePositionInternal(ElementarySourceDescription* description, float azimuth,
                                 float elevation, float distance, bool force, bool& changed);
  // Removes and destroys a description of this encoder, keeping the others in order; one that is
  // not in the list is left alone.
  void RemoveSource(ElementarySourceDescription* description);
  // Destroys every description; the list keeps its slots.
  void RemoveAllSources();
  bool ContainSource(const ElementarySourceDescription* description) const;

  // On a change, recomputes every source's gains with a ramp.
  void EnableAttenuation(bool enabled);
  // Metres; distances below it are clamped to it. Recomputes the sources when attenuation is on.
  void SetDistanceMin(float distance);
  // Stores n for the encoder and its descriptions and grows an existing scratch buffer to n
  // floats. Returns 1 (scratch then absent) when that fails, else 0.
  int SetFrameLength(int frameLength);

  // stream[c][offset + i] = gain_c * input[offset + i] for the channels of orders 0 .. order
  // (clamped to H; none for a negative order); the other channels of the format get zeros.
  void EncodeIndividual(ElementarySourceDescription* description, const float* input,
                        float* const* stream, int order, int offset, int frames);
  // As EncodeIndividual, adding, and leaving the other channels untouched.
  void EncodeIndividualAdd(ElementarySourceDescription* description, const float* input,
                           float* const* stream, int order, int offset, int frames);

  // The harmonics of a direction for the encoder's format (GetChannelCount() floats).
  void ComputeEncodingVector(float azimuth, float elevation, float* out) const;
  // The same for the direction of (x, y, z); the zero vector counts as straight ahead.
  void ComputeEncodingVector(float x, float y, float z, float* out) const;
  // 1 in every channel.
  void ComputeCompatibilityVector(float* out) const;
  // Per-channel factors from the format's convention to convention `to`.
  void ComputeCompatibilityVector(float* out, int to) const;
  // Per-channel factors from convention `from` to convention `to`.
  void ComputeCompatibilityVector(float* out, int from, int to) const;
  // out[0] = perOrder[0], then 2n + 1 copies of perOrder[n] for n = 1 .. V and 2 copies for
  // n = V + 1 .. H.
  void DispatchPerOrderToPerComponentVector(const float* perOrder, float* out) const;
  // Diffuse sources are not encoded: does nothing.
  void EncodeDiffuseField(const float* input, float* const* stream) const;

  // Only stored and returned: description gains always ramp over 100 samples.
  void SetFadingLength(int samples) { fadingLength_ = samples; }
  int GetFadingLength() const { return fadingLength_; }

  // Scratch buffer of n floats: allocate (1 on failure), free, test, forget without freeing.
  int AllocateTemporaryMemory(int n);
  void FreeTemporaryMemory();
  bool IsTemporaryMemoryAllocated() const { return scratch_ != nullptr; }
  void InitTemporaryMemory();

  const AmbisonicFormat& GetFormat() const { return format_; }
  int GetFrameLength() const { return frameLength_; }
  bool IsAttenuationEnabled() const { return attenuationEnabled_; }
  float GetDistanceMin() const { return distanceMin_; }
  int GetSourceCount() const { return sourceCount_; }
  int GetSourceCapacity() const { return sourceCapacity_; }
  ElementarySourceDescription* GetSource(int index) const { return sources_[index]; }

 private:
  // Stores the clamped position and fades the gains to harmonics x attenuation.
  void UpdateGains(ElementarySourceDescription* description, float azimuth, float elevation,
                   float distance);
  void UpdateAllGains();
  int ChannelCountOfOrder(int order) const;
  void Encode(ElementarySourceDescription* description, const float* input, float* const* stream,
              int order, int offset, int frames, bool add);

  AmbisonicFormat format_;
  int frameLength_;
  bool attenuationEnabled_;
  float distanceMin_ = kDefaultDistanceMin;
  int sourceCount_ = 0;
  int sourceCapacity_ = 0;
  ElementarySourceDescription** sources_ = nullptr;
  int fadingLength_ = kDefaultFadingLength;
  int scratchSize_ = 0;
  float* scratch_ = nullptr;
};

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_AMBISONICS_AMBISONIC_ENCODER_H_
