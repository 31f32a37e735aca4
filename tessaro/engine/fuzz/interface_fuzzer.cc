// Runs the fuzzer's bytes as a sequence of calls on the engine's public C interface, top layer
// and low layer alike, with values on every edge the headers name (rates, buffer sizes, orders,
// channel counts, NaN, infinities, FLT_MAX). Besides the sanitizers' findings it checks that a
// run whose written samples were all finite renders only finite samples. The processing of one
// input is bounded, so that a slow input means a fault, not a long program.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz_input.h"
#include "fuzz_sets.h"
#include "tessaro.h"
#include "tessaro_low.h"

namespace {

using fuzz::FuzzInput;

// Caps each list of sources or beds separately; a create step on a full list does nothing.
constexpr size_t kMaxObjects = 6;
// Frames rendered per input, over every process and mix.
constexpr size_t kFrameBudget = 1 << 18;
// Frames written per call: enough to fill or overrun the usual buffers.
constexpr uint32_t kMaxWrite = 4200;

// The HRTF data shared by all inputs: two images that load, a low-layer handle made from each, and
// a damaged copy of the first image. Nothing changes them after construction.
struct Sets {
  std::vector<uint8_t> images[2];
  std::vector<uint8_t> invalid;
  MOX_Hrtf* low[2] = {nullptr, nullptr};
  Sets() {
    for (int i = 0; i < 2; ++i) {
      images[i] = fuzz::RenderableSet(i);
      low[i] = MOX_hrtfCreate(images[i].data(), images[i].size(), nullptr);
      // Without both sets the low layer would run with no HRTF and hide it, so a failed load stops
      // the fuzzer at once.
      if (low[i] == nullptr) std::abort();
    }
    invalid = images[0];
    // Flipping bits in a single byte changes the XOR over the whole file, so the checksum written
    // by the builder no longer matches.
    invalid[40] ^= 0x5A;
  }
};

// Built on the first call and kept for the life of the process, so the images are not rebuilt for
// each input. The object is not deleted, but the static pointer keeps it reachable, which leak
// checking accepts.
const Sets& TheSets() {
  static const Sets* sets = new Sets();
  return *sets;
}

// Aborting is what makes the fuzzing engine record the current input as a crash.
void Fail(const char* what) {
  std::fprintf(stderr, "interface fuzzer: %s\n", what);
  std::abort();
}

// Returns one of the objects and leaves it in the list. An empty list gives nullptr and uses up no
// input.
template <typename T>
T* PickFrom(FuzzInput& in, std::vector<T*>& objects) {
  return objects.empty() ? nullptr : objects[in.Below(static_cast<uint32_t>(objects.size()))];
}

// Like PickFrom, but also removes the object from the list, so that a handle about to be destroyed
// cannot be picked again. An empty list gives nullptr, which callers pass on to the destroy
// function.
template <typename T>
T* TakeFrom(FuzzInput& in, std::vector<T*>& objects) {
  if (objects.empty()) return nullptr;
  const size_t index = in.Below(static_cast<uint32_t>(objects.size()));
  T* object = objects[index];
  objects.erase(objects.begin() + static_cast<long>(index));
  return object;
}

// Samples of one write: a steady value, noise, or one edge value in the middle of noise.
class Samples {
 public:
  // Kind 0 repeats the value, kind 1 is noise only, and kind 2 is noise with the value at the
  // middle index, for example index 2 of 5. All three draws are made for every kind, so the kind
  // does not shift how the rest of the input is read.
  Samples(FuzzInput& in, size_t count, bool& allFinite) : values_(count) {
    const uint8_t kind = in.Byte() % 3;
    const float value = in.Float();
    uint32_t noise = in.Word() | 1;
    for (float& v : values_) {
      noise = noise * 1664525u + 1013904223u;
      // Reading the word as signed and scaling by about 1/2^31 keeps noise inside -1 to 1:
      // 0x40000000 becomes roughly 0.5.
      v = kind == 0 ? value : static_cast<float>(static_cast<int32_t>(noise)) * 4.6566e-10f;
    }
    if (kind == 2 && count > 0) values_[count / 2] = value;
    // The flag is only ever cleared here, and pure noise leaves it alone because the value goes
    // unused. It is also cleared when count is 0, which merely skips later output checks.
    if (kind != 1 && !std::isfinite(value)) allFinite = false;
  }
  const float* data() const { return values_.data(); }

 private:
  std::vector<float> values_;
};

// An empty range counts as finite.
bool AllFinite(const float* samples, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (!std::isfinite(samples[i])) return false;
  }
  return true;
}

// Holds the top layer's objects for one input: one context, at most one listener and one room, and
// short lists of sources and beds. Step decodes one operation and applies it, and Process renders
// and checks the output. Settings may be NaN or infinite without clearing allFinite_, so the
// engine has to give finite output for them as long as the written samples were finite.
class TopLayer {
 public:
  // The context and all three HRTF handles exist before the first step, so later steps can use
  // them without creating them.
  explicit TopLayer(FuzzInput& in) : in_(in) {
    context_ = tessaro_context_create(in.Pick(fuzz::kRates), in.Pick(fuzz::kBufferSizes));
    if (context_ == nullptr) Fail("no context");
    for (int i = 0; i < 2; ++i) {
      hrtfs_[i] =
          tessaro_hrtf_create_buffer(TheSets().images[i].data(), TheSets().images[i].size());
    }
    hrtfs_[2] = tessaro_hrtf_create_buffer(TheSets().invalid.data(), TheSets().invalid.size());
  }
  // The usual order of teardown: objects before their context, and the listener before the HRTF
  // handles it may be using. Operations 20 and 21 in Step try the opposite orders. The listener
  // and the room may still be null here.
  ~TopLayer() {
    for (tessaro_source* source : sources_) tessaro_source_destroy(source);
    for (tessaro_bed* bed : beds_) tessaro_bed_destroy(bed);
    tessaro_listener_destroy(listener_);
    tessaro_room_destroy(room_);
    tessaro_context_destroy(context_);
    for (tessaro_hrtf* hrtf : hrtfs_) tessaro_hrtf_destroy(hrtf);
  }

  // One byte modulo 22 picks the operation, so 18 and 40 both process a block. An operation that
  // needs a missing listener or room does nothing. Only Process spends the budget.
  void Step(size_t& budget) {
    switch (in_.Byte() % 22) {
      case 0:
        tessaro_context_set_sample_rate(context_, in_.Pick(fuzz::kRates));
        break;
      case 1:
        tessaro_context_set_buffer_size(context_, in_.Pick(fuzz::kBufferSizes));
        break;
      case 2:
        tessaro_context_set_hoa_order(context_, in_.Pick(fuzz::kOrders));
        break;
      case 3:
        if (sources_.size() < kMaxObjects) {
          tessaro_source* source = tessaro_source_create(context_);
          // A failed creation is not stored, so the list holds no null entries.
          if (source != nullptr) sources_.push_back(source);
        }
        break;
      case 4:
        // With no sources left this calls destroy with nullptr.
        tessaro_source_destroy(TakeFrom(in_, sources_));
        break;
      case 5:
        SourceSetting();
        break;
      case 6:
        SourceWrite();
        break;
      case 7:
        if (beds_.size() < kMaxObjects) {
          tessaro_bed* bed =
              tessaro_bed_create(context_, in_.Pick(fuzz::kChannelCounts), in_.Byte() % 16);
          if (bed != nullptr) beds_.push_back(bed);
        }
        break;
      case 8:
        tessaro_bed_destroy(TakeFrom(in_, beds_));
        break;
      case 9:
        BedSetting();
        break;
      case 10:
        BedWrite();
        break;
      case 11:
        // Creating a second listener would lose the first handle, so this waits until operation 12
        // has cleared it. A failed creation leaves nullptr, and a later step can try again.
        if (listener_ == nullptr) {
          listener_ =
              tessaro_listener_create(context_, in_.Pick(fuzz::kChannelCounts), in_.Byte() % 16);
        }
        break;
      case 12:
        tessaro_listener_destroy(listener_);
        listener_ = nullptr;
        break;
      case 13:
        if (listener_ != nullptr) {
          const uint8_t which = in_.Byte() % 4;
          // Choices 0 and 1 are the intact sets, 2 is the damaged one, and 3 removes the set.
          tessaro_listener_set_hrtf(listener_, which < 3 ? hrtfs_[which] : nullptr);
        }
        break;
      case 14:
        ListenerSetting();
        break;
      case 15:
        if (room_ == nullptr)
          room_ = tessaro_room_create(context_, static_cast<int32_t>(in_.Word()));
        break;
      case 16:
        tessaro_room_destroy(room_);
        room_ = nullptr;
        break;
      case 17:
        RoomSetting();
        break;
      case 18:
        Process(budget);
        break;
      case 19:
        if (listener_ != nullptr) tessaro_listener_buffer_reset(listener_);
        break;
      case 20: {
        // A handle destroyed while a listener uses it; the listener loses its renderer.
        const uint8_t which = in_.Byte() % 2;
        // The handle is replaced at once from the same bytes, so later steps do not pick a
        // destroyed one. The listener is not told about either call.
        tessaro_hrtf_destroy(hrtfs_[which]);
        hrtfs_[which] = tessaro_hrtf_create_buffer(TheSets().images[which].data(),
                                                   TheSets().images[which].size());
        break;
      }
      case 21:
        // The objects outlive their context as detached handles.
        if (in_.Byte() == 0xA5) {
          // Asking for one exact byte value keeps this step rare. The old sources, beds, listener
          // and room stay in use, so later steps can mix them with objects of the new context.
          // Until operation 12 drops the old listener, Process runs the new context but reads the
          // old listener.
          tessaro_context_destroy(context_);
          context_ = tessaro_context_create(in_.Pick(fuzz::kRates), in_.Pick(fuzz::kBufferSizes));
          if (context_ == nullptr) Fail("no context");
        }
        break;
    }
  }

 private:
  // The setting is drawn only once a source has been found, so with no sources the step uses no
  // further input.
  void SourceSetting() {
    tessaro_source* source = PickFrom(in_, sources_);
    if (source == nullptr) return;
    switch (in_.Byte() % 7) {
      case 0:
        tessaro_source_set_position(source, in_.Float(), in_.Float(), in_.Float());
        break;
      case 1:
        tessaro_source_set_orientation(source, in_.Float(), in_.Float(), in_.Float(), in_.Float());
        break;
      case 2:
        tessaro_source_set_input_gain(source, in_.Float());
        break;
      case 3:
        tessaro_source_set_distance_rolloff_type(source, static_cast<int32_t>(in_.Word()));
        break;
      case 4:
        if (in_.Flag()) {
          tessaro_source_set_rolloff_min_distance(source, in_.Float());
        } else {
          tessaro_source_set_rolloff_max_distance(source, in_.Float());
        }
        break;
      case 5:
        // The flag gives the binaural-direct priority a good share of the draws; otherwise the low
        // 16 bits of a word give any int16 value.
        tessaro_source_set_priority(source, in_.Flag() ? TESSARO_PRIORITY_BINAURAL_DIRECT
                                                       : static_cast<int16_t>(in_.Word()));
        break;
      case 6:
        tessaro_source_set_enabled(source, in_.Flag());
        break;
    }
  }

  void SourceWrite() {
    tessaro_source* source = PickFrom(in_, sources_);
    if (source == nullptr) return;
    // Either fills the free space exactly or asks for a count chosen without regard to it, so
    // full, partial and overrunning writes all occur.
    const size_t frames = in_.Flag() ? tessaro_source_buffer_space(source) : in_.Below(kMaxWrite);
    // The reported space can exceed the limit on one write; such a step is dropped, not shortened.
    if (frames > kMaxWrite) return;
    switch (in_.Byte() % 3) {
      case 0: {
        // The vector holds exactly the number of samples announced, so a read beyond them leaves
        // its storage and AddressSanitizer can report it.
        const Samples samples(in_, frames, allFinite_);
        tessaro_source_buffer_write(source, samples.data(), frames);
        break;
      }
      case 1:
        tessaro_source_buffer_write_silence(source, frames);
        break;
      case 2:
        tessaro_source_buffer_reset(source);
        break;
    }
  }

  void BedSetting() {
    tessaro_bed* bed = PickFrom(in_, beds_);
    if (bed == nullptr) return;
    switch (in_.Byte() % 3) {
      case 0:
        // The speaker index runs from 0 to 9 whatever the bed's channel count, so indices past its
        // last speaker are tried as well.
        tessaro_bed_set_speaker_offset(bed, in_.Below(10), in_.Float(), in_.Float(), in_.Float());
        break;
      case 1:
        tessaro_bed_set_input_gain(bed, in_.Float());
        break;
      case 2:
        tessaro_bed_set_enabled(bed, in_.Flag());
        break;
    }
  }

  void BedWrite() {
    tessaro_bed* bed = PickFrom(in_, beds_);
    if (bed == nullptr) return;
    tessaro_format format;
    tessaro_bed_buffer_format(&format, bed);
    const size_t frames = in_.Flag() ? tessaro_bed_buffer_space(bed) : in_.Below(kMaxWrite);
    if (frames > kMaxWrite) return;
    if (in_.Flag()) {
      // A bed takes one sample per channel and frame: 1000 frames on 6 channels need 6000 samples.
      // The channel count comes from the bed itself, not from the number asked for at creation.
      const Samples samples(in_, frames * format.channels, allFinite_);
      tessaro_bed_buffer_write(bed, samples.data(), frames);
    } else {
      tessaro_bed_buffer_write_silence(bed, frames);
    }
  }

  void ListenerSetting() {
    if (listener_ == nullptr) return;
    switch (in_.Byte() % 5) {
      case 0:
        tessaro_listener_set_position(listener_, in_.Float(), in_.Float(), in_.Float());
        break;
      case 1:
        tessaro_listener_set_orientation(listener_, in_.Float(), in_.Float(), in_.Float(),
                                         in_.Float());
        break;
      case 2:
        tessaro_listener_set_output_gain(listener_, in_.Float());
        break;
      case 3:
        tessaro_listener_set_enabled(listener_, in_.Flag());
        break;
      case 4:
        // As for beds, the speaker index ignores how many channels the listener has.
        tessaro_listener_set_speaker_offset(listener_, in_.Below(10), in_.Float(), in_.Float(),
                                            in_.Float());
        break;
    }
  }

  void RoomSetting() {
    if (room_ == nullptr) return;
    switch (in_.Byte() % 7) {
      case 0:
        tessaro_room_set_position(room_, in_.Float(), in_.Float(), in_.Float());
        break;
      case 1:
        tessaro_room_set_size(room_, in_.Float(), in_.Float(), in_.Float());
        break;
      case 2:
        tessaro_room_set_reflection_factor(room_, in_.Float());
        break;
      case 3:
        tessaro_room_set_reverb_mix(room_, in_.Float());
        break;
      case 4:
        tessaro_room_set_enabled(room_, in_.Flag());
        break;
      case 5:
        // The whole word is passed on, so negative and unknown preset numbers are covered.
        tessaro_room_set_preset(room_, static_cast<int32_t>(in_.Word()));
        break;
      case 6:
        tessaro_room_apply_preset(room_);
        break;
    }
  }

  // Processes one block, then reads back everything the listener offers and checks it.
  void Process(size_t& budget) {
    const size_t frames = tessaro_context_buffer_size(context_);
    // A small block still has fixed costs, so it is charged as 128 frames: a 16-frame block costs
    // 128, a 1024-frame block 1024.
    const size_t cost = frames < 128 ? 128 : frames;
    // Checking before subtracting keeps the unsigned budget from wrapping round. A block that is
    // too dear is skipped, while cheaper steps may still run.
    if (cost > budget) return;
    budget -= cost;
    tessaro_context_process(context_);
    if (listener_ == nullptr) return;
    const size_t available = tessaro_listener_buffer_size(listener_);
    // Both limits are checked before the sizes are multiplied for the allocation, so a nonsense
    // size is reported as such and not as a failed allocation.
    if (available > 65536) Fail("the listener offers more frames than any renderer renders");
    const tessaro_format format = tessaro_listener_buffer_format(listener_);
    if (format.channels > 169) Fail("the listener has more channels than any layout");
    // Starting from zero means that samples the read leaves untouched pass the finite check.
    std::vector<float> output(available * format.channels, 0.0f);
    tessaro_listener_buffer_read(listener_, output.data(), available);
    if (allFinite_ && !AllFinite(output.data(), output.size())) {
      Fail("finite input rendered as a non-finite output sample");
    }
  }

  FuzzInput& in_;
  tessaro_context* context_ = nullptr;
  // Indices 0 and 1 match the intact images of Sets, index 2 the damaged one.
  tessaro_hrtf* hrtfs_[3] = {nullptr, nullptr, nullptr};
  tessaro_listener* listener_ = nullptr;
  tessaro_room* room_ = nullptr;
  std::vector<tessaro_source*> sources_;
  std::vector<tessaro_bed*> beds_;
  // Once false it stays false for the rest of the input, since a bad sample may linger in the
  // engine's state. LowLayer keeps its own flag, so bad samples in one layer do not switch off the
  // other's check.
  bool allFinite_ = true;
};

// The low layer's own objects. A mixer owns its sources and the equalizer installed in it; it
// only borrows the room record, which therefore outlives every mixer it was given to.
class LowLayer {
 public:
  explicit LowLayer(FuzzInput& in) : in_(in) {}
  // Destroying the mixer also frees its sources and the installed equalizer, so neither is
  // destroyed here. The room record goes last because the mixer may still refer to it.
  ~LowLayer() {
    MOX_mixerDestroy(mixer_);
    for (MOX_Equalizer* equalizer : looseEqualizers_) MOX_equalizerDestroy(equalizer);
    MOX_reverbDestroy(reverb_);
  }

  // Most operations run even without a mixer and then pass nullptr to the engine. Returned results
  // are not checked, except where they decide who owns an equalizer.
  void Step(size_t& budget) {
    _MOX_Result result = MOX_OK;
    switch (in_.Byte() % 10) {
      case 0:
        if (mixer_ == nullptr) Create();
        break;
      case 1:
        DestroyMixer();
        break;
      case 2:
        if (sources_.size() < kMaxObjects) {
          // The first flag chooses between a source with a position and an ambisonic one. The
          // format goes through int8_t so that negative values occur: byte 0xFF becomes -1.
          MOX_Source* source =
              in_.Flag() ? MOX_sourceCreate(mixer_, in_.Flag(), in_.Pick(fuzz::kOrders),
                                            in_.Float(), in_.Float(), in_.Float(), &result)
                         : MOX_sourceCreateAmbisonic(
                               mixer_, in_.Pick(fuzz::kOrders),
                               static_cast<_MOX_Ambisonic_Format>(static_cast<int8_t>(in_.Byte())),
                               &result);
          if (source != nullptr) sources_.push_back(source);
        }
        break;
      case 3:
        MOX_sourceDestroy(TakeFrom(in_, sources_));
        break;
      case 4:
        SourceSetting();
        break;
      case 5:
        MixerSetting();
        break;
      case 6:
        ReverbStep();
        break;
      case 7:
        EqualizerStep();
        break;
      case 8:
        Mix(budget);
        break;
      case 9:
        // The answers are dropped; the calls are made for the sanitizers, with or without a mixer.
        MOX_mixerGetDelay(mixer_, &result);
        MOX_mixerHasHoaFilters(mixer_, &result);
        MOX_mixerGetOutputFrame(mixer_, &result);
        break;
    }
  }

 private:
  void Create() {
    // Three byte values in four give binaural output: 5 does, 4 does not.
    const bool binaural = in_.Byte() % 4 != 0;
    const MOX_Hrtf* set = in_.Flag() ? TheSets().low[in_.Byte() % 2] : nullptr;
    // Runs from a negative count up to the largest int, where size arithmetic is most likely to
    // overflow.
    static const int kExtras[] = {-1, 0, 16, 1000, 1 << 20, 2147483647};
    // The signed remainder keeps the format between -6 and 6: byte 0xFF gives -1 and 0x80 gives
    // -2. If creation fails, mixer_ stays null and a later step can try again.
    mixer_ =
        MOX_mixerCreate(in_.Pick(fuzz::kOrders), set, static_cast<int>(in_.Pick(fuzz::kRates)),
                        in_.Flag(), binaural ? MOX_OUTPUT_BINAURAL : MOX_OUTPUT_AMBISONIC,
                        static_cast<_MOX_Ambisonic_Format>(static_cast<int8_t>(in_.Byte()) % 7),
                        static_cast<int>(in_.Pick(fuzz::kBufferSizes)), in_.Pick(kExtras), nullptr);
  }

  // The sources and the installed equalizer die with the mixer, so their pointers must be dropped
  // here or later steps would use freed memory. Loose equalizers and the room record are not the
  // mixer's and stay.
  void DestroyMixer() {
    MOX_mixerDestroy(mixer_);
    mixer_ = nullptr;
    sources_.clear();
    installedEqualizer_ = nullptr;
  }

  void SourceSetting() {
    // Unlike the top layer, a missing source is not skipped: nullptr goes on to the setters.
    MOX_Source* source = PickFrom(in_, sources_);
    _MOX_Result result = MOX_OK;
    switch (in_.Byte() % 6) {
      case 0:
        MOX_sourceSetPosition(source, in_.Float(), in_.Float(), in_.Float(), &result);
        break;
      case 1:
        MOX_sourceSetGain(source, in_.Float(), &result);
        break;
      case 2:
        MOX_sourceMute(source, in_.Flag(), &result);
        break;
      case 3:
        MOX_sourceSetAttenuationMode(source, in_.Word(), &result);
        break;
      case 4:
        // The two distances are drawn independently, so the minimum may exceed the maximum.
        MOX_sourceSetAttenuationMinDistance(source, in_.Float(), &result);
        MOX_sourceSetAttenuationMaxDistance(source, in_.Float(), &result);
        break;
      case 5:
        WriteFrame(source);
        break;
    }
  }

  // Writes straight into the source's own frame memory, so the count must match what the engine
  // allocated. Order, kind and length are asked for each time because MixerSetting can change the
  // mixer between writes.
  void WriteFrame(MOX_Source* source) {
    float* frame = MOX_sourceGetFrame(source, nullptr);
    if (frame == nullptr) return;
    const int order = MOX_sourceGetHoaOrder(source, nullptr);
    // An ambisonic source has (order + 1) squared channels: order 3 with 512 frames gives 16 * 512
    // = 8192 samples. Other sources have one channel.
    const size_t channels =
        MOX_sourceIsAmbisonic(source, nullptr) ? static_cast<size_t>((order + 1) * (order + 1)) : 1;
    const int length = MOX_mixerGetFrameLength(mixer_, nullptr);
    const size_t count = channels * static_cast<size_t>(length > 0 ? length : 0);
    const Samples samples(in_, count, allFinite_);
    for (size_t i = 0; i < count; ++i) frame[i] = samples.data()[i];
  }

  void MixerSetting() {
    _MOX_Result result = MOX_OK;
    switch (in_.Byte() % 11) {
      case 0: {
        const uint8_t which = in_.Byte() % 3;
        // Changes the set of a mixer that may already have sources and history. The handles belong
        // to TheSets and outlive every mixer.
        MOX_mixerSetHrtf(mixer_, which < 2 ? TheSets().low[which] : nullptr, &result);
        break;
      }
      case 1:
        MOX_mixerSetSampleRate(mixer_, static_cast<int>(in_.Pick(fuzz::kRates)), &result);
        break;
      case 2:
        MOX_mixerSetFrameLength(mixer_, static_cast<int>(in_.Pick(fuzz::kBufferSizes)), &result);
        break;
      case 3:
        MOX_mixerSetHoaOrder(mixer_, in_.Pick(fuzz::kOrders), &result);
        break;
      case 4:
        MOX_mixerSetOutputGain(mixer_, in_.Float(), &result);
        break;
      case 5:
        MOX_mixerSetQuaternion(mixer_, in_.Float(), in_.Float(), in_.Float(), in_.Float(), &result);
        break;
      case 6:
        MOX_mixerSetEulerAngles(mixer_, in_.Float(), in_.Float(), in_.Float(), &result);
        break;
      case 7:
        MOX_mixerSetListenerPosition(mixer_, in_.Float(), in_.Float(), in_.Float(), &result);
        break;
      case 8:
        MOX_mixerEnable3D(mixer_, in_.Flag(), &result);
        MOX_mixerMute(mixer_, in_.Flag(), &result);
        break;
      case 9:
        MOX_mixerEnableLimitor(mixer_, in_.Flag(), &result);
        MOX_mixerSetAttenuation(mixer_, in_.Flag(), &result);
        break;
      case 10:
        // The mixer only borrows the record. That is sound because reverb_ is freed nowhere but in
        // the destructor, after the mixer.
        MOX_mixerSetReverb(mixer_, in_.Flag() ? reverb_ : nullptr, &result);
        break;
    }
  }

  void ReverbStep() {
    _MOX_Result result = MOX_OK;
    // The first successful step only creates the record; later ones change it, possibly while a
    // mixer is using it.
    if (reverb_ == nullptr) {
      reverb_ = MOX_reverbCreate(in_.Word() % 5, &result);
      return;
    }
    switch (in_.Byte() % 6) {
      case 0:
        MOX_reverbSetRoomDimensions(reverb_, in_.Float(), in_.Float(), in_.Float(), &result);
        break;
      case 1:
        MOX_reverbSetReflectionCoefficient(reverb_, in_.Float(), &result);
        break;
      case 2:
        MOX_reverbSetIntensity(reverb_, in_.Float(), &result);
        break;
      case 3:
        MOX_reverbSetReflectionType(reverb_, in_.Word() % 3, &result);
        break;
      case 4:
        MOX_reverbSetReflectionCount(reverb_, static_cast<int32_t>(in_.Word()), &result);
        break;
      case 5:
        MOX_reverbSetReflectionHoaOrder(reverb_, in_.Pick(fuzz::kOrders), &result);
        break;
    }
  }

  // Moves equalizers between two states: loose ones, which this class must destroy, and the
  // installed one, which the mixer owns. Each equalizer must be in exactly one state, or it would
  // be freed twice or leaked.
  void EqualizerStep() {
    _MOX_Result result = MOX_OK;
    switch (in_.Byte() % 4) {
      case 0:
        // The limit holds for creation only. Taking the installed equalizer out again can bring
        // the loose ones to three.
        if (looseEqualizers_.size() < 2) {
          static const int kLengths[] = {-1, 0, 1, 16, 64, 257, 100000};
          MOX_Equalizer* equalizer =
              MOX_equalizerCreate(mixer_, static_cast<int>(in_.Byte() % 4) - 1, in_.Pick(kLengths),
                                  in_.Float(), &result);
          if (equalizer != nullptr) looseEqualizers_.push_back(equalizer);
        }
        break;
      case 1: {
        MOX_Equalizer* equalizer = PickFrom(in_, looseEqualizers_);
        static const int kLengths[] = {-1, 0, 1, 8, 16, 300, 5000};
        const int length = in_.Pick(kLengths);
        // A negative length gives an empty buffer here, but the negative number itself is still
        // passed to the engine. A non-finite response clears allFinite_ just as a written sample
        // does.
        const Samples response(in_, length > 0 ? static_cast<size_t>(length) : 0, allFinite_);
        MOX_equalizerAdd(equalizer, static_cast<int>(in_.Pick(fuzz::kRates)), response.data(),
                         length, &result);
        MOX_equalizerEnable(equalizer, in_.Flag(), &result);
        break;
      }
      case 2: {
        // On success the mixer owns the equalizer and hands back the one it had.
        MOX_Equalizer* equalizer = in_.Flag() ? PickFrom(in_, looseEqualizers_) : nullptr;
        // Without a mixer nothing can change hands, so the bookkeeping below is skipped.
        if (mixer_ == nullptr) break;
        MOX_mixerSetEqualizer(mixer_, equalizer, &result);
        // On failure ownership has not moved, so both records must stay as they are.
        if (result != MOX_OK) break;
        // With A and B loose and C installed, installing A first makes the list A, B, C and then
        // B, C, with A installed. When equalizer is nullptr the search finds nothing, and C simply
        // becomes loose.
        if (installedEqualizer_ != nullptr) looseEqualizers_.push_back(installedEqualizer_);
        installedEqualizer_ = equalizer;
        for (size_t i = 0; i < looseEqualizers_.size(); ++i) {
          if (looseEqualizers_[i] == equalizer) {
            looseEqualizers_.erase(looseEqualizers_.begin() + static_cast<long>(i));
            break;
          }
        }
        break;
      }
      case 3:
        // Only loose equalizers may be destroyed here; the installed one is not in this list.
        MOX_equalizerDestroy(TakeFrom(in_, looseEqualizers_));
        break;
    }
  }

  void Mix(size_t& budget) {
    const int length = MOX_mixerGetFrameLength(mixer_, nullptr);
    // The length is asked for even when the mixer is null, which tries that call too. Non-positive
    // lengths must be refused before the cast, which would turn them into huge sizes.
    if (mixer_ == nullptr || length <= 0 || static_cast<size_t>(length) > budget) return;
    budget -= static_cast<size_t>(length);
    MOX_mixerMix(mixer_, nullptr);
    const float* output = MOX_mixerGetOutputFrame(mixer_, nullptr);
    const _MOX_Output kind = MOX_mixerGetOutputType(mixer_, nullptr);
    const int order = MOX_mixerGetHoaOrder(mixer_, nullptr);
    // Binaural output has 2 channels, ambisonic output (order + 1) squared, so order 2 gives 9.
    // The check reads the mixer's own buffer, so the count has to match its size.
    const size_t channels =
        kind == MOX_OUTPUT_BINAURAL ? 2 : static_cast<size_t>((order + 1) * (order + 1));
    if (allFinite_ && !AllFinite(output, channels * static_cast<size_t>(length))) {
      Fail("finite input mixed into a non-finite output sample");
    }
  }

  FuzzInput& in_;
  MOX_Mixer* mixer_ = nullptr;
  std::vector<MOX_Source*> sources_;
  _MOX_CustomReverb* reverb_ = nullptr;
  // Only a record of what the mixer holds, needed to get the pointer back when another equalizer
  // replaces it.
  MOX_Equalizer* installedEqualizer_ = nullptr;
  std::vector<MOX_Equalizer*> looseEqualizers_;
  bool allFinite_ = true;
};

}  // namespace

// Both layers draw from the same input and share one budget, but have separate objects. They are
// built afresh for each input and destroyed in reverse order, the low layer first; only TheSets
// carries over.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  size_t budget = kFrameBudget;
  TopLayer top(in);
  LowLayer low(in);
  // The step limit bounds the work that the frame budget does not count, such as creating objects
  // and writing samples.
  for (int step = 0; step < 256 && !in.Done(); ++step) {
    // The top bit chooses the layer: 0x80 goes to the low layer, 0x7F to the top one. The layer
    // then reads its own operation byte.
    if (in.Byte() & 0x80) {
      low.Step(budget);
    } else {
      top.Step(budget);
    }
  }
  return 0;
}
