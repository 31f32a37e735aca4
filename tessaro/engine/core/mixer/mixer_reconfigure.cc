// The Mixer's setters that rebuild state: frame length, HOA order and HRTF set. Each builds
// everything new first and gives up the old state only once nothing can fail any more, so that a
// refused or failed call leaves a Mixer that renders exactly as before.
#include <cstdint>
#include <utility>

#include "ambisonics/ambisonic_encoder.h"
#include "ambisonics/ambisonic_transformer.h"
#include "decoder/ambisonic_binaural_decoder.h"
#include "dsp/equalizer.h"
#include "hrtf/hrtf_descriptor_indexer.h"
#include "hx_memory.h"
#include "mixer/hrtf_scan.h"
#include "mixer/mixer.h"
#include "mixer/source.h"
#include "reverb/reverberation.h"

namespace tessaro {

namespace {

using hrtf::kAnyContainer;

// The buffers a setter prepares for each source before it commits them: whatever it has not
// handed on when it returns, on a failure all of it, is freed here.
class PreparedBuffers {
 public:
  // The table starts out as null entries, so a setter that gives up halfway, or that has nothing
  // to prepare for some source, leaves entries the destructor can still walk over.
  explicit PreparedBuffers(int count) : table_(static_cast<size_t>(count)), count_(count) {}
  ~PreparedBuffers() {
    for (int i = 0; table_ && i < count_; ++i) hx_free(table_[i]);
  }
  PreparedBuffers(const PreparedBuffers&) = delete;
  PreparedBuffers& operator=(const PreparedBuffers&) = delete;

  // False when the table itself could not be allocated; the setters test this before they index
  // it, because operator[] does not check.
  explicit operator bool() const { return static_cast<bool>(table_); }
  float*& operator[](int index) { return table_[index]; }
  // Gives source `index`'s buffer (or null) to its new owner.
  float* Take(int index) {
    // Nulling the entry is what passes on ownership: without it the destructor would free a buffer
    // that a source is already using.
    float* buffer = table_[index];
    table_[index] = nullptr;
    return buffer;
  }

 private:
  ZeroedBlock<float*> table_;
  int count_;
};

}  // namespace

// Everything is built in a local set and moved into `buffers` at the end, so on a failure the
// caller's buffers are untouched and the partly made ones go away with the local.
int Mixer::AllocateBuffers(StreamBuffers& buffers, int channels, int capacity) const {
  const size_t frames = static_cast<size_t>(capacity);
  StreamBuffers made;
  made.encoded = ChannelBlock(channels, capacity);
  made.transformed = ChannelBlock(channels, capacity);
  // The output frame is sized by what it carries: at order 3 and a capacity of 1024, an ambisonic
  // Mixer gets 16 x 1024 samples and a binaural one 2 x 1024. The product is computed in size_t,
  // not int.
  made.output = ZeroedBlock<float>(frames * (IsBinaural() ? 2 : channels));
  bool complete = made.encoded && made.transformed && made.output;
  if (IsBinaural()) {
    made.left = ZeroedBlock<float>(frames);
    made.right = ZeroedBlock<float>(frames);
    complete = complete && made.left && made.right;
  }
  if (!complete) return kResultOutOfMemory;
  buffers = std::move(made);
  return 0;
}

// Works in two passes: the first prepares a line for each point source and may fail, the second
// hands them over and has no failing step. In one pass, running out of memory midway would leave
// sources with lines of different lengths. Ambisonic sources have no delay line and are skipped in
// both.
int Mixer::ResizeDelayLines(int length) {
  if (length == delayLineLength_) return 0;
  PreparedBuffers lines(sourceCount_);
  if (!lines) return kResultOutOfMemory;
  for (int i = 0; i < sourceCount_; ++i) {
    if (sources_[i]->IsAmbisonic()) continue;
    lines[i] = sources_[i]->PrepareDelayLine(length);
    if (!lines[i]) return kResultOutOfMemory;
  }
  for (int i = 0; i < sourceCount_; ++i) {
    if (!sources_[i]->IsAmbisonic()) sources_[i]->CommitDelayLine(lines.Take(i), length);
  }
  delayLineLength_ = length;
  return 0;
}

// Buffer capacity grows but does not shrink here. With a capacity of 1024 and a reach of 8192
// samples, a frame length of 2048 gives a capacity of 2048 and delay lines of 8192 + 2048 = 10240;
// going on to 512 keeps both and changes the length alone.
int Mixer::SetFrameLength(int frameLength) {
  if (frameLength == frameLength_) return 0;
  if (!IsValidFrameLength(frameLength)) return kResultInvalid;
  const int oldLength = frameLength_;
  const bool grow = frameLength > bufferCapacity_;
  const int capacity = grow ? frameLength : bufferCapacity_;
  const int lineLength = ReachToDelayLineLength(delayReach_, capacity);

  StreamBuffers buffers;
  if (grow && AllocateBuffers(buffers, channelCount_, capacity) != 0) return kResultOutOfMemory;
  PreparedBuffers frames(sourceCount_);
  PreparedBuffers lines(sourceCount_);
  if (!frames || !lines) return kResultOutOfMemory;
  for (int i = 0; i < sourceCount_; ++i) {
    bool failed = false;
    // A null return is not by itself a failure; `failed` tells the two apart. The commit loop
    // below skips null entries, so such a source gets no new frame.
    frames[i] = sources_[i]->PrepareFrame(frameLength, failed);
    if (failed) return kResultOutOfMemory;
    if (lineLength != delayLineLength_ && !sources_[i]->IsAmbisonic()) {
      lines[i] = sources_[i]->PrepareDelayLine(lineLength);
      if (!lines[i]) return kResultOutOfMemory;
    }
  }

  // Components, each undone with the old length when a later one fails.
  int result = 0;
  int done = 0;
  // `done` also counts the step that failed, since the increment runs before the loop condition is
  // tested. If the reverberation refuses the length in step 2, `done` ends at 3 and the loop below
  // gives encoder, equalizer and reverberation the old length again, while the decoder, not yet
  // reached, is left alone.
  for (int step = 0; step < 4 && result == 0; ++step, ++done) {
    switch (step) {
      case 0:
        result = encoder_->SetFrameLength(frameLength);
        break;
      case 1:
        result = equalizer_ ? equalizer_->SetFrameLength(frameLength) : 0;
        break;
      case 2:
        result = reverb_->SetFrameLength(frameLength);
        break;
      case 3:
        result = decoder_ ? decoder_->SetFrameLength(frameLength) : 0;
        break;
    }
  }
  if (result != 0) {
    for (int step = 0; step < done; ++step) {
      if (step == 0) encoder_->SetFrameLength(oldLength);
      if (step == 1 && equalizer_) equalizer_->SetFrameLength(oldLength);
      if (step == 2) reverb_->SetFrameLength(oldLength);
      if (step == 3 && decoder_) decoder_->SetFrameLength(oldLength);
    }
    return result;
  }

  for (int i = 0; i < sourceCount_; ++i) {
    if (float* frame = frames.Take(i)) sources_[i]->CommitFrame(frame, frameLength);
    if (float* line = lines.Take(i)) sources_[i]->CommitDelayLine(line, lineLength);
  }
  // When the capacity did not grow, `buffers` was never filled, and moving it in would throw away
  // the stream buffers in use.
  if (grow) buffers_ = std::move(buffers);
  bufferCapacity_ = capacity;
  delayLineLength_ = lineLength;
  frameLength_ = frameLength;
  return 0;
}

int Mixer::SetHOAOrder(int order) {
  const int oldOrder = GetHOAOrder();
  if (order == oldOrder) return 0;
  if (!AmbisonicFormat::IsValidOrder(order)) return kResultInvalid;
  // The FuMa convention is defined up to third order, so an ambisonic Mixer writing it cannot go
  // higher.
  if (!IsBinaural() && outputFormat_ == MOX_AMBISONIC_FORMAT_FUMA && order > 3)
    return kResultInvalid;
  bool found = false;
  if (IsBinaural() && SelectHoaFilter(indexer_, order, samplingRate_, found) != 0)
    return kResultInvalid;

  // The formats are changed in copies, because the members must keep describing the old stream
  // until the commit. The channel count follows the order: order 2 gives 9 channels, order 3 gives
  // 16.
  AmbisonicFormat internal(internalFormat_);
  internal.SetOrder(order, order);
  AmbisonicFormat output(outputStreamFormat_);
  output.SetOrder(order, order);
  const int channels = internal.GetChannelCount();

  StreamBuffers buffers;
  AmbisonicEncoder* encoder = nullptr;
  AmbisonicTransformer* transformer = nullptr;
  // The new encoder owns the descriptions it makes.
  ZeroedBlock<ElementarySourceDescription*> descriptions(static_cast<size_t>(sourceCount_));
  int result =
      descriptions ? AllocateBuffers(buffers, channels, bufferCapacity_) : kResultOutOfMemory;
  if (result == 0) {
    result = AmbisonicEncoder::Create(encoder, internal, frameLength_, IsAttenuating());
  }
  if (result == 0) {
    encoder->SetDistanceMin(encoder_->GetDistanceMin());
    result = AmbisonicTransformer::Create(transformer, internal, true);
  }
  for (int i = 0; i < sourceCount_ && result == 0; ++i) {
    Source* source = sources_[i];
    // Other kinds of source have no description in the encoder. Their entry stays null and is
    // passed on as null to RestorePrimarySource.
    if (!source->IsObject()) continue;
    result = encoder->NewSource(descriptions[i], source->Azimuth(), source->Elevation(),
                                source->Distance(), &source->GetAttenuation());
  }
  // The decoder is changed in place, unlike the encoder, rotation stage and buffers, which are new
  // objects. It therefore comes last among the steps that can fail, so that it needs restoring
  // just when its own filter load fails.
  if (result == 0 && IsBinaural()) {
    decoder_->SetEncodingFormat(order, order);
    result = LoadHoaFilters(indexer_, found, order);
    if (result != 0) {
      decoder_->SetEncodingFormat(oldOrder, oldOrder);
      SelectAndLoadFilters();
    }
  }
  if (result != 0) {
    AmbisonicEncoder::Destroy(encoder);
    AmbisonicTransformer::Destroy(transformer);
    return result;
  }

  // Nothing can fail from here on but re-adding reflections, which leaves a working Mixer.
  for (int i = 0; i < sourceCount_; ++i) {
    // Reflections and primary descriptions belong to the old encoder, so each source has to let go
    // of them before that encoder is destroyed below.
    RemoveEarlyReflections(sources_[i]);
    sources_[i]->ClearPrimarySource();
  }
  AmbisonicEncoder::Destroy(encoder_);
  encoder_ = encoder;
  AmbisonicTransformer::Destroy(transformer_);
  transformer_ = transformer;
  // The rotation stage is a new object and has to be given the listener's current orientation,
  // which was applied to the one just destroyed.
  transformer_->SetListenerRotation(listenerRotation_);
  transformer_->ApplyRotation(false);
  internalFormat_ = internal;
  outputStreamFormat_ = output;
  channelCount_ = channels;
  buffers_ = std::move(buffers);
  if (IsBinaural()) decoder_->ResetBuffersDirectAdd();
  // All direct paths are restored before the first reflection is added. If a reflection then
  // fails, the early return leaves out some reflections but no source loses its direct sound.
  for (int i = 0; i < sourceCount_; ++i) sources_[i]->RestorePrimarySource(descriptions[i]);
  for (int i = 0; i < sourceCount_; ++i) {
    result = AddEarlyReflections(sources_[i]);
    if (result != 0) return result;
  }
  return 0;
}

int Mixer::PlanDecoder(const hrtf::HrtfReadOnlyDescriptor* set, float rate, DecoderShape& shape,
                       bool& rebuild) const {
  LOCAL_computeMaxOrderAndLength(set, GetHOAOrder(), rate, shape.maxOrder, shape.maxLength);
  // Example: filters of 256 samples and an extra length of 128 need 2 x 384 - 1 = 767 points,
  // which gives FFT order 10 (1024).
  if (CalculateEffectiveOrder(shape.maxLength, extraLength_, shape.fftOrder) != 0)
    return kResultInvalid;
  // An equalizer's transfer functions are made for one FFT size: filters that fit it keep it.
  if (equalizer_) {
    // With an equalizer made for FFT order 10, filters that would fit order 9 run at 10, and
    // filters that need 11 are refused.
    if (shape.fftOrder > fftOrder_) return kResultInvalid;
    shape.fftOrder = fftOrder_;
  }
  rebuild = shape.fftOrder != fftOrder_ ||
            static_cast<unsigned int>(shape.maxOrder) > static_cast<unsigned int>(hrtfMaxOrder_) ||
            shape.maxLength > hrtfMaxLength_;
  // A decoder that is kept also keeps its capacity. If it was built for 512 samples and the new
  // filters have 400, both need the same FFT order without extra length, and the shape reports
  // 512, not 400.
  if (!rebuild) {
    shape.maxOrder = hrtfMaxOrder_;
    shape.maxLength = hrtfMaxLength_;
  }
  return 0;
}

// Leaves the current decoder in place and just reads its settings, so the caller can still drop
// the result. One binaural-direct slot is added for each such source, because the sources go on
// using their slots after the exchange.
int Mixer::BuildDecoder(const DecoderShape& shape, AmbisonicBinauralDecoder*& decoder) const {
  int result =
      AmbisonicBinauralDecoder::Create(decoder, shape.fftOrder, shape.maxOrder, frameLength_,
                                       static_cast<int>(shape.maxLength), extraLength_);
  if (result == 0) {
    decoder->SetEncodingFormat(GetHOAOrder(), GetHOAOrder());
    decoder->Enable3D(decoder_->Is3DEnabled());
    result = decoder->SetEqualizer(equalizer_);
  }
  for (int i = 0; i < binauralDirectSourceCount_ && result == 0; ++i) {
    result = decoder->AddBinauralDirectSource();
  }
  if (result != 0) AmbisonicBinauralDecoder::Destroy(decoder);
  return result;
}

// Takes ownership of `decoder`. The three shape members must change together with it, since
// PlanDecoder compares the next filters against them to decide whether the decoder can stay.
void Mixer::AdoptDecoder(AmbisonicBinauralDecoder* decoder, const DecoderShape& shape) {
  AmbisonicBinauralDecoder::Destroy(decoder_);
  decoder_ = decoder;
  hrtfMaxOrder_ = shape.maxOrder;
  hrtfMaxLength_ = shape.maxLength;
  fftOrder_ = shape.fftOrder;
}

// The samplingRate_ member must still hold the old rate during this call: the failure path uses it
// to select the old filters again.
int Mixer::SwitchFiltersToRate(float rate) {
  DecoderShape shape;
  bool rebuild = false;
  if (PlanDecoder(set_, rate, shape, rebuild) != 0) return kResultInvalid;
  const int order = GetHOAOrder();
  const int hoa = indexer_->SelectHoaFilter(kAnyContainer, static_cast<uint32_t>(order), rate);
  const int direct =
      indexer_->SelectBinauralDirectSpeaker(kAnyContainer, kAnyContainer, 0.0f, 0.0f, rate);
  const bool hadHoaFilters = hasHoaFilters_;
  AmbisonicBinauralDecoder* decoder = nullptr;
  // Both selections must succeed. A rate with HOA filters but no binaural-direct speaker is
  // refused, even when no source uses one at the moment.
  int result = hoa != 0 || direct != 0 ? 2 : 0;
  if (result == 0 && rebuild) result = BuildDecoder(shape, decoder);
  bool keptDecoderLoaded = false;
  if (result == 0) {
    AmbisonicBinauralDecoder* target = rebuild ? decoder : decoder_;
    // LoadHoaFilters works on the decoder_ member, so the decoder to be filled is swapped in for
    // the call and swapped out again whatever the result. Without a rebuild both pointers are the
    // same and the swaps change nothing.
    std::swap(decoder_, target);
    result = LoadHoaFilters(indexer_, true, order);
    std::swap(decoder_, target);
    // Set even if the load failed, because a failed load may already have changed the kept
    // decoder.
    keptDecoderLoaded = !rebuild;
  }
  if (result != 0) {
    AmbisonicBinauralDecoder::Destroy(decoder);
    hasHoaFilters_ = hadHoaFilters;
    // A kept decoder that took the new rate's filters goes back to the old ones; otherwise the
    // decoder still holds them and only the selections go back.
    if (keptDecoderLoaded) {
      SelectAndLoadFilters();
    } else {
      indexer_->SelectHoaFilter(kAnyContainer, static_cast<uint32_t>(order), samplingRate_);
      indexer_->SelectBinauralDirectSpeaker(kAnyContainer, kAnyContainer, 0.0f, 0.0f,
                                            samplingRate_);
    }
    return result;
  }
  if (rebuild) AdoptDecoder(decoder, shape);
  decoder_->ResetBuffersDirectAdd();
  return 0;
}

int Mixer::SetHead(const hrtf::HrtfReadOnlyDescriptor* set) {
  // An ambisonic output uses no HRTF, so the call succeeds and the set is not stored.
  if (!IsBinaural()) return 0;
  if (!set) return kResultInvalid;
  DecoderShape shape;
  bool rebuild = false;
  if (PlanDecoder(set, samplingRate_, shape, rebuild) != 0) return kResultInvalid;

  hrtf::HrtfDescriptorIndexer* indexer = nullptr;
  if (hrtf::HrtfDescriptorIndexer::Create(indexer, set) != 0) {
    hrtf::HrtfDescriptorIndexer::Destroy(indexer);
    return kResultOutOfMemory;
  }
  bool found = false;
  int result = SelectHoaFilter(indexer, GetHOAOrder(), samplingRate_, found);
  // Without HOA filters the ambisonic stream would decode to silence, so such a set is accepted
  // just when all sources are binaural-direct and bypass that stream.
  if (result == 0 && !found && !AllSourcesBinauralDirect()) result = kResultInvalid;
  if (result == 0) {
    const int direct = indexer->SelectBinauralDirectSpeaker(kAnyContainer, kAnyContainer, 0.0f,
                                                            0.0f, samplingRate_);
    // Result 2 is tolerated while no binaural-direct source is attached; with one attached, or
    // with a different error, the set is refused.
    if (direct != 0 && !(direct == 2 && binauralDirectSourceCount_ == 0)) result = kResultInvalid;
  }

  const bool hadHoaFilters = hasHoaFilters_;
  AmbisonicBinauralDecoder* decoder = nullptr;
  if (result == 0 && rebuild) result = BuildDecoder(shape, decoder);
  if (result == 0) {
    AmbisonicBinauralDecoder* target = rebuild ? decoder : decoder_;
    std::swap(decoder_, target);
    result = LoadHoaFilters(indexer, found, GetHOAOrder());
    std::swap(decoder_, target);
    // The kept decoder goes back to the old set's filters.
    if (result != 0 && !rebuild) SelectAndLoadFilters();
  }
  if (result != 0) {
    AmbisonicBinauralDecoder::Destroy(decoder);
    hrtf::HrtfDescriptorIndexer::Destroy(indexer);
    if (rebuild) hasHoaFilters_ = hadHoaFilters;
    return result;
  }

  if (rebuild) AdoptDecoder(decoder, shape);
  hrtf::HrtfDescriptorIndexer::Destroy(indexer_);
  indexer_ = indexer;
  set_ = set;
  hasHoaFilters_ = found;
  decoder_->ResetBuffersDirectAdd();
  ForgetBinauralDirectChoices();
  return 0;
}

}  // namespace tessaro
