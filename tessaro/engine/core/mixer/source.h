// One input of a Mixer: an object source (mono point, encoded into the internal stream), a
// binaural-direct source (mono point, rendered straight to the ears through the nearest measured
// HRIR pair) or an ambisonic input source (an encoded stream added to the internal stream).
//
// Frame buffer: written by the caller before each Mixer::Mix; mono FrameLength() samples, or
// (order + 1)^2 interleaved channels x FrameLength() for an ambisonic input. Positions in metres,
// renderer frame (x ahead, y left, z up), room-centred; angles in radians.
//
// Ownership: the caller creates and destroys a Source; the Mixer lists it meanwhile and destroys
// it if the Mixer goes first. The Source owns its frame buffer, delay line and reflection entries;
// encoder descriptions belong to the Mixer's encoder.
// Threads: none; used on the thread that drives its Mixer. Results: 0, 1 out of memory, 2.
#ifndef TESSARO_ENGINE_CORE_MIXER_SOURCE_H_
#define TESSARO_ENGINE_CORE_MIXER_SOURCE_H_

#include <cstddef>
#include <new>

#include "dsp/attenuation.h"
#include "engine_result.h"
#include "mixer/early_reflection.h"
#include "tessaro_mox_types.h"

namespace tessaro {

class ElementarySourceDescription;
class Mixer;
class RotationMatrix;
namespace hrtf {
class HrtfDescriptorIndexer;
}

class Source {
 public:
  // Object source, or binaural-direct with the flag. encodingOrder 0 = the Mixer's order.
  static int CreateObject(Source*& source, Mixer* mixer, int frameLength, float x, float y, float z,
                          bool binauralDirect, int encodingOrder);
  // Ambisonic input of `order` in `convention`.
  static int CreateHoa(Source*& source, Mixer* mixer, int frameLength, int order,
                       _MOX_Ambisonic_Format convention);
  // Deletes the Source (null does nothing) and nulls the pointer.
  static void Destroy(Source*& source);

  virtual ~Source();
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  void StartUnitialized();
  int Init(Mixer* mixer, int frameLength, bool ambisonic, int order,
           _MOX_Ambisonic_Format convention, float x, float y, float z, bool binauralDirect,
           int encodingOrder);
  void Cleanup();
  bool IsInitialized() const;

  int SetPosition(float x, float y, float z);
  void GetPosition(float* x, float* y, float* z) const;
  void SetGain(float gain) { gain_ = gain; }
  float GetGain() const { return gain_; }
  void Mute(bool mute) { muted_ = mute; }
  bool IsMuted() const { return muted_; }
  // Grows the frame buffer (zeroed) when n exceeds the frame length; 1 on failure, the old
  // buffer kept.
  int SetFrameLength(int frameLength);
  // Two-step form the Mixer uses to grow every source or none: a zeroed buffer for n frames
  // (null when n does not exceed the frame length, or when out of memory: `failed`), then Commit.
  float* PrepareFrame(int frameLength, bool& failed) const;
  void CommitFrame(float* frame, int frameLength);
  // A zeroed delay line of n samples replaces the old one; false (old one kept) on failure.
  bool ResizeDelayLine(int length);
  float* PrepareDelayLine(int length) const;
  void CommitDelayLine(float* line, int length);

  int UpdateSourcePosition();
  // HOA order change around a new encoder: drop the description / forget the filter choice, then
  // take the given one (made in the new encoder at the last relative position).
  void ClearPrimarySource();
  void RestorePrimarySource(ElementarySourceDescription* description);
  void OnMixerOrientationChanged() { ForgetFilterChoice(); }
  // Binaural-direct: renders the frame through decoder slot `slot` into ears[0], ears[1].
  void AddBinDirectObjectToDecoderOutput(float lx, float ly, float lz,
                                         const RotationMatrix& rotation,
                                         hrtf::HrtfDescriptorIndexer* indexer, float** ears,
                                         int slot);
  // Chooses the HRIR pair; false when the set has none for the direction (nothing to render).
  bool UpdateOrientation(float lx, float ly, float lz, const RotationMatrix& rotation,
                         hrtf::HrtfDescriptorIndexer* indexer, int slot);
  void GetSourceRelativeOrientation(float lx, float ly, float lz, const RotationMatrix& rotation,
                                    float& azimuth, float& elevation, float& distance) const;

  // Early reflections.
  int AddEarlyReflection(float azimuth, float elevation, float distance, float gain, float delay,
                         bool hasImage);
  void RemoveEarlyReflection(int index);
  void SetReflectionPosition(int index, float azimuth, float elevation, float distance, float gain,
                             float delay, bool hasImage);
  void UpdateEarlyReflection();
  bool HasEarlyReflection(int index) const;
  float GetEarlyReflectionDelay(int index) const;
  int EnlargeReflectionList();
  int ReflectionCount() const { return reflectionCount_; }
  const EarlyReflection* GetReflection(int index) const { return reflections_[index]; }
  // Advance the delay line by the frame and render the reflections (object / binaural-direct
  // sources only respectively) into `stream` at the reflection order.
  void AddObjectReflectionsToEncoder(float* scratch, float* const* stream, int reflectionOrder);
  void AddObjectDirectReflectionsToEncoder(float* scratch, float* const* stream,
                                           int reflectionOrder);

  bool IsAmbisonic() const { return ambisonic_; }
  bool IsBinauralDirect() const { return binauralDirect_; }
  bool IsObject() const { return !ambisonic_ && !binauralDirect_; }
  int AmbisonicOrder() const { return order_; }
  _MOX_Ambisonic_Format Convention() const { return convention_; }
  int EncodingOrder() const { return encodingOrder_; }
  int FrameLength() const { return frameLength_; }
  int ChannelCount() const { return ambisonic_ ? (order_ + 1) * (order_ + 1) : 1; }
  float* GetFrameBuffer() const { return frame_; }
  const float* GetDelayLine() const { return delayLine_; }
  int DelayLineLength() const { return delayLineLength_; }
  ElementarySourceDescription* Description() const { return description_; }
  Attenuation& GetAttenuation() { return attenuation_; }
  float Distance() const { return distance_; }
  float Azimuth() const { return azimuth_; }
  float Elevation() const { return elevation_; }
  float X() const { return x_; }
  float Y() const { return y_; }
  float Z() const { return z_; }
  bool HasFilterChoice() const;

  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* block) noexcept;

 private:
  Source();
  void ForgetFilterChoice();
  void AdvanceDelayLine();
  void RenderReflections(float* scratch, float* const* stream, int order);
  void RemoveAllReflections();

  Mixer* mixer_;
  int frameLength_;
  bool ambisonic_;
  int order_;
  _MOX_Ambisonic_Format convention_;
  float x_, y_, z_;
  bool binauralDirect_;
  int encodingOrder_;
  bool muted_;
  Attenuation attenuation_;
  float gain_;
  float distance_, azimuth_, elevation_;
  float* frame_;
  ElementarySourceDescription* description_;
  EarlyReflection** reflections_;
  int reflectionCount_;
  int reflectionCapacity_;
  float* delayLine_;
  int delayLineLength_;
  const float* hrirLeft_[2];
  const float* hrirRight_[2];
  int hrirLength_;
  float hrirWeight_;
};

// asin clamped to [-1, 1], so rounding never yields NaN.
float SafeAsin(float value);

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_MIXER_SOURCE_H_
