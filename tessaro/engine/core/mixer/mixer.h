// The renderer of one listener. A Mixer encodes its point sources (and their early reflections)
// into an internal ambisonic stream (SID order, N3D, (order + 1)^2 channels, channel 0 = W), adds
// ambisonic input sources, rotates the stream by the listener's orientation and either decodes it
// to two ears through an HRTF set (binaural output) or writes it in one of five channel
// conventions (ambisonic output).
//
// Frame: Mix() reads FrameLength() samples from every source's frame buffer and writes the
// interleaved output frame: binaural 2 x frames (left, right), ambisonic channel count x frames.
// It first limits the input samples in place to +-kMaxInputSample (NaN taken as 0), so that
// finite input always gives finite output.
//
// Coordinates: metres, renderer frame (x ahead, y left, z up), origin at the room's centre;
// azimuth = atan2(y, x), elevation = asin(z / distance), radians.
//
// Ownership: the Mixer owns its encoder, rotation stage, decoder, direction index, reverberation,
// limiter and every buffer. It borrows the HRTF set and the room record. Destroying it destroys
// the attached equalizer and every source still attached (their pointers become invalid).
//
// Threads: none. Every call on a Mixer and its sources, Mix included, is serialised by the
// caller. All allocation happens in creation and in the setters; Mix allocates nothing.
//
// Results: 0 success, 1 out of memory, 2 invalid or unsupported. Setters that allocate build the
// new state before they give up the old one: after a failure the Mixer renders as before.
#ifndef TESSARO_ENGINE_CORE_MIXER_MIXER_H_
#define TESSARO_ENGINE_CORE_MIXER_MIXER_H_

#include <cstddef>
#include <new>

#include "ambisonics/ambisonic_format.h"
#include "ambisonics/rotation_matrix.h"
#include "dsp/zeroed_block.h"
#include "engine_result.h"
#include "hrtf/hrtf_descriptor.h"
#include "mixer/early_reflection.h"
#include "tessaro_mox_types.h"

namespace tessaro {

class AmbisonicBinauralDecoder;
class AmbisonicEncoder;
class AmbisonicTransformer;
class ElementarySourceDescription;
class Equalizer;
class Limitor;
class Reverberation;
class Source;
namespace hrtf {
class HrtfDescriptorIndexer;
}

class Mixer {
 public:
  // Limiter threshold of the binaural output.
  static constexpr float MAX_SIGNAL = 0.9999f;
  // Metres per second.
  static constexpr float kSpeedOfSound = 340.0f;
  static constexpr int kMinimumDelayLineLength = 8192;
  // Longest frame: 1.4 s at 48 kHz, already 88 MB of stream buffers at order 12. Longer frames
  // would ask for allocations no host needs and sizes the buffers' int arithmetic cannot hold.
  static constexpr int kMaxFrameLength = 65536;
  // Largest input sample, 96 dB above full scale. Sums of larger finite samples through the
  // encoding gains, filters and FFTs overflow to infinity, and the output turns to NaN.
  static constexpr float kMaxInputSample = 65536.0f;
  // Largest span the encoder is given per call.
  static constexpr int kEncoderChunkLength = 16384;
  static constexpr int kMaxReflectionOrder = 2;
  static constexpr int kImageRange = 7;
  // Images of orders 1 and 2 around a box: 6 behind one wall, 18 behind two. A room asking for
  // more reflections gets these; its further slots would stay empty, so none is stored for them.
  static constexpr int kMaxReflectionImages = 24;

  // `set` may be null for an ambisonic output only. `format` is MOX_AMBISONIC_FORMAT_NONE for a
  // binaural Mixer. On failure the pointer is null. A binaural Mixer whose set has no HOA filter
  // for the order and rate is made (result 0) but decodes its stream to silence; HasHoaFilters()
  // tells, and a warning is logged.
  static int Create(Mixer*& mixer, int order, const hrtf::HrtfReadOnlyDescriptor* set,
                    float samplingRate, _MOX_Ambisonic_Format format, bool attenuation,
                    _MOX_Output output, int frameLength, int extraLength);
  // Deletes the Mixer (null does nothing) and nulls the pointer.
  static void Destroy(Mixer*& mixer);

  Mixer(int order, const hrtf::HrtfReadOnlyDescriptor* set, float samplingRate,
        _MOX_Ambisonic_Format format, bool attenuation, _MOX_Output output, int frameLength,
        int extraLength, INTERNAL_RESULT& result);
  virtual ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  void StartUnitialized();
  int Init(int order, const hrtf::HrtfReadOnlyDescriptor* set, float samplingRate,
           _MOX_Ambisonic_Format format, bool attenuation, _MOX_Output output, int frameLength,
           int extraLength);
  void Cleanup();
  bool IsInitialized() const;

  // Validation the low interface applies before it calls the setters.
  static bool IsValidFrameLength(int frameLength) {
    return frameLength >= 128 && frameLength <= kMaxFrameLength;
  }
  static bool IsValidQuaternion(float x, float y, float z, float w);
  static bool IsOutputGainValid(float gain) { return gain >= 0.0f && gain <= 10.0f; }
  static bool IsValidHrtf(const hrtf::HrtfReadOnlyDescriptor* set) { return set != nullptr; }
  static bool IsValidSamplingRate(float rate);
  // Smallest k in 8 .. 19 with 2 (length + extra) - 1 <= 2^k: 0, or 2 with k = 20.
  static int CalculateEffectiveOrder(unsigned int length, int extraLength, int& fftOrder);
  // max(8192, (int)(2 max(W, L, H) / 340 x rate)).
  static int RoomDimensionToDelayLineLength(float width, float length, float height, float rate);
  // Samples of the longest delay an image of order 1 or 2 can have while source and listener are
  // inside the room (its distance stays below 3 max(W, L, H)); at least 8192, at most 2^22.
  static int ReflectionReach(float width, float length, float height, float rate);

  // Settings (see the class comment for the failure rule).
  int SetFrameLength(int frameLength);
  int SetHOAOrder(int order);
  int SetSamplingRate(float rate);
  int SetHead(const hrtf::HrtfReadOnlyDescriptor* set);
  // Binaural only (2 otherwise). Refused (2) when the equalizer's response could be longer than
  // the extra filter length or its FFT order is not the Mixer's.
  int SetEqualizer(Equalizer* equalizer);
  Equalizer* GetEqualizer() const { return equalizer_; }
  // Top-interface frame (x right, y up, -z ahead); applied with a fade at the next Mix.
  void SetQuaternion(float x, float y, float z, float w);
  void GetQuaternion(float* x, float* y, float* z, float* w) const;
  // Radians, as the RotationMatrix Euler constructor takes them; applied at the next Mix.
  void SetEulerAngles(float a, float b, float c);
  void GetEulerAngles(float* a, float* b, float* c) const;
  // 2 when a room is attached and the point is not strictly inside it.
  int SetListenerPosition(float x, float y, float z);
  void GetListenerPosition(float* x, float* y, float* z) const;
  // Strictly inside the attached room; false without a room.
  bool IsPositionWithinRoom(float x, float y, float z) const;
  void SetOutputGain(float gain) { outputGain_ = gain; }
  float OutputGain() const { return outputGain_; }
  void Mute(bool mute) { muted_ = mute; }
  bool IsMuted() const { return muted_; }
  void Enable3D(bool enable);
  bool Is3DEnabled() const;
  void EnableLimitor(bool enable);
  bool IsLimitorEnabled() const;
  void EnableAttenuation(bool enable);
  bool IsAttenuating() const;
  // Attaches (null: detaches) or updates the room; clears the record's change flags.
  int SetReverb(_MOX_CustomReverb* room);

  // Renders one frame into the output frame.
  void Mix();

  // Source list, used by Source.
  int AddSource(Source* source, ElementarySourceDescription*& description);
  void RemoveSource(Source* source, ElementarySourceDescription* description);
  int EnlargeSourceList();

  // Early reflections of one source.
  int AddEarlyReflections(Source* source);
  void UpdateEarlyReflections(Source* source);
  void RemoveEarlyReflections(Source* source);
  bool CanHaveEarlyReflections(const Source* source) const;
  bool IsListenerInsideRoom() const;
  bool HasEarlyReflections(const Source* source) const;
  bool IsReverbActiveAndValid() const;
  float FindDelayLastEarlyReflection() const;
  static bool IsReverbEqual(const _MOX_CustomReverb* a, const _MOX_CustomReverb* b);
  // Fills the image list for the source's current position; false without a list.
  bool ComputeReflectionsPositions(const Source* source);

  // Queries.
  int GetHOAOrder() const { return internalFormat_.GetHorizontalOrder(); }
  float GetSamplingRate() const { return samplingRate_; }
  int FrameLength() const { return frameLength_; }
  int BufferCapacity() const { return bufferCapacity_; }
  int ExtraFilterLength() const { return extraLength_; }
  int FftOrder() const { return fftOrder_; }
  int HrtfMaxOrder() const { return hrtfMaxOrder_; }
  unsigned int HrtfMaxLength() const { return hrtfMaxLength_; }
  int ChannelCount() const { return channelCount_; }
  _MOX_Output Output() const { return output_; }
  _MOX_Ambisonic_Format OutputFormat() const { return outputFormat_; }
  bool IsBinaural() const { return output_ == MOX_OUTPUT_BINAURAL; }
  // Binaural: the set has HOA filters for the current order and rate. Without them object and
  // ambisonic input sources render silent while binaural-direct sources still sound.
  bool HasHoaFilters() const { return hasHoaFilters_; }
  // Interleaved output frame.
  float* GetOutputBuffer() const { return buffers_.output.get(); }
  int GetOutputChannelCount() const { return IsBinaural() ? 2 : channelCount_; }
  int SourceCount() const { return sourceCount_; }
  Source* GetSource(int index) const { return sources_[index]; }
  int AmbisonicSourceCount() const { return ambisonicSourceCount_; }
  int ObjectSourceCount() const { return objectSourceCount_; }
  int BinauralDirectSourceCount() const { return binauralDirectSourceCount_; }
  const _MOX_CustomReverb* GetReverb() const { return room_; }
  // As the room record asks; each source holds at most kMaxReflectionImages entries.
  int ReflectionCount() const { return reflectionCount_; }
  int ReflectionHoaOrder() const { return reflectionHoaOrder_; }
  const ReflectionImage* ReflectionImages() const { return images_; }
  // Samples each point source keeps for its reflections: room for the longest image delay of the
  // room and one frame of the buffer capacity.
  int DelayLineLength() const { return delayLineLength_; }
  const RotationMatrix& ListenerRotation() const { return listenerRotation_; }

  // Components for the sources' use.
  AmbisonicEncoder* Encoder() const { return encoder_; }
  AmbisonicBinauralDecoder* Decoder() const { return decoder_; }
  hrtf::HrtfDescriptorIndexer* Indexer() const { return indexer_; }
  Reverberation* GetReverberation() const { return reverb_; }
  Limitor* GetLimitor() const { return limitor_; }
  const hrtf::HrtfReadOnlyDescriptor* Head() const { return set_; }

  // Records come from the engine allocator (hx_malloc).
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* block) noexcept;

 private:
  // The stream and output buffers of one buffer capacity; left and right are binaural only.
  struct StreamBuffers {
    ChannelBlock encoded;
    ChannelBlock transformed;
    ZeroedBlock<float> left;
    ZeroedBlock<float> right;
    ZeroedBlock<float> output;
  };

  // Render steps.
  void BoundSourceInputs();
  void AddObjectSourcesToEncoder(float* scratch, bool& encoded);
  void AddReflectionsToEncoder(float* scratch);
  void AddHOASourceToEncoderOutput();
  void UpdateMixerOrientation();
  void WriteAmbisonicToOutputBuffer(const float* const* channels, float* output);
  void RenderAmbisonic(bool reflectionsRendered);
  void RenderBinaural(bool reflectionsRendered);
  float ComputeGain() const;

  // HRTF filters: select for the order and rate on `indexer` (0 found, 2 none, else failure 2)
  // and load them (or none) into the decoder.
  int SelectHoaFilter(hrtf::HrtfDescriptorIndexer* indexer, int order, float rate,
                      bool& found) const;
  // `order` names the stream the filters are for in the warning when there are none.
  int LoadHoaFilters(hrtf::HrtfDescriptorIndexer* indexer, bool found, int order);
  int SelectAndLoadFilters();
  void WarnWithoutHoaFilters(int order) const;
  void ForgetBinauralDirectChoices();
  bool AllSourcesBinauralDirect() const;
  int FindSource(const Source* source) const;
  int SlotOfBinauralDirectSource(int index) const;

  // The decoder an HRTF set needs at one rate.
  struct DecoderShape {
    int maxOrder = 0;
    unsigned int maxLength = 0;
    int fftOrder = 0;
  };
  // Shapes the decoder after `set`'s filters at `rate`; `rebuild` tells whether the current
  // decoder cannot take them or pays for a larger FFT than they need. 2 when they need an FFT
  // beyond the largest, or another size than an attached equalizer's.
  int PlanDecoder(const hrtf::HrtfReadOnlyDescriptor* set, float rate, DecoderShape& shape,
                  bool& rebuild) const;
  // A decoder of `shape` with the current one's settings and binaural-direct slots.
  int BuildDecoder(const DecoderShape& shape, AmbisonicBinauralDecoder*& decoder) const;
  // Replaces the decoder by one BuildDecoder made.
  void AdoptDecoder(AmbisonicBinauralDecoder* decoder, const DecoderShape& shape);
  // Binaural part of SetSamplingRate: selects and loads the rate's filters, into a new decoder
  // when they need one; refused (2) when the set lacks HOA filters or speakers at the rate.
  int SwitchFiltersToRate(float rate);

  // Buffers.
  // Buffers for `channels` stream channels of `capacity` frames; 1 when memory runs out, with
  // nothing kept.
  int AllocateBuffers(StreamBuffers& buffers, int channels, int capacity) const;
  int ReachToDelayLineLength(int reach, int capacity) const { return reach + capacity; }
  int ResizeDelayLines(int length);
  // Image and entry slots that can hold an image: min(ReflectionCount(), kMaxReflectionImages).
  int ImageSlotCount() const;
  const ReflectionImage& ImageInSlot(int slot) const;
  int EnsureImageCapacity(int count);

  // Configuration.
  float samplingRate_;
  _MOX_Output output_;
  _MOX_Ambisonic_Format outputFormat_;
  int frameLength_;
  int extraLength_;
  int bufferCapacity_;
  int hrtfMaxOrder_;
  unsigned int hrtfMaxLength_;
  int fftOrder_;
  AmbisonicFormat internalFormat_;
  AmbisonicFormat outputStreamFormat_;
  int channelCount_;
  bool hasHoaFilters_;

  // Components.
  const hrtf::HrtfReadOnlyDescriptor* set_;
  AmbisonicEncoder* encoder_;
  AmbisonicTransformer* transformer_;
  Reverberation* reverb_;
  AmbisonicBinauralDecoder* decoder_;
  Limitor* limitor_;
  hrtf::HrtfDescriptorIndexer* indexer_;
  Equalizer* equalizer_;

  // Output state.
  float outputGain_;
  bool muted_;

  // Listener.
  float listenerX_, listenerY_, listenerZ_;
  bool orientationPending_;
  int orientationKind_;
  float eulerA_, eulerB_, eulerC_;
  float quaternionX_, quaternionY_, quaternionZ_, quaternionW_;
  RotationMatrix listenerRotation_;
  bool transformerResetPending_;

  // Sources.
  Source** sources_;
  int sourceCount_;
  int sourceCapacity_;
  int ambisonicSourceCount_;
  int objectSourceCount_;
  int binauralDirectSourceCount_;

  // Room and reflections.
  _MOX_CustomReverb* room_;
  int reflectionCount_;
  int reflectionHoaOrder_;
  ReflectionImage* images_;
  int imageCapacity_;
  // Longest image delay the delay lines must hold, in samples.
  int delayReach_;
  int delayLineLength_;

  // Buffers.
  StreamBuffers buffers_;
};

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_MIXER_MIXER_H_
