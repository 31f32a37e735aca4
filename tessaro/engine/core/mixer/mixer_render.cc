// The frame render: encode, add reflections and ambisonic inputs, rotate, then decode to two
// ears or write the stream out. Everything here works on buffers the setters allocated.
#include "ambisonics/ambisonic_conventions.h"
#include "ambisonics/ambisonic_encoder.h"
#include "ambisonics/ambisonic_transformer.h"
#include "decoder/ambisonic_binaural_decoder.h"
#include "dsp/equalizer.h"
#include "dsp/limitor.h"
#include "dsp/spp.h"
#include "hx_memory.h"
#include "mixer/mixer.h"
#include "mixer/source.h"
#include "reverb/reverberation.h"

namespace tessaro {

// The order of steps matters. The encoder stage comes first because it overwrites the internal
// stream, while reflections and ambisonic inputs add to it. A new orientation is taken up last,
// just before rendering, so the rotation and the binaural-direct filters of this frame use the
// same matrix. The output buffer doubles as scratch until the renderers fill it.
void Mixer::Mix() {
  const int frames = frameLength_;
  if (transformerResetPending_) {
    transformerResetPending_ = false;
    transformer_->SetListenerRotation(listenerRotation_);
    transformer_->ApplyRotation(false);
  }

  BoundSourceInputs();
  bool encoded = false;
  if (objectSourceCount_ > 0) AddObjectSourcesToEncoder(buffers_.output.get(), encoded);
  if (!encoded) {
    // With no object source encoded, the stream still holds the previous frame. The later steps
    // add onto it, so it has to be silent first.
    for (int c = 0; c < channelCount_; ++c)
      hx_memset(buffers_.encoded[c], 0, sizeof(float) * frames);
  }

  const bool reflections = IsReverbActiveAndValid();
  if (reflections) AddReflectionsToEncoder(buffers_.output.get());
  if (ambisonicSourceCount_ > 0) AddHOASourceToEncoderOutput();
  UpdateMixerOrientation();

  if (IsBinaural()) {
    RenderBinaural(reflections);
  } else {
    RenderAmbisonic(reflections);
  }
}

// Covers whole interleaved frames: an order 1 ambisonic input at 512 frames is bounded over 4 x
// 512 = 2048 samples. It runs before anything reads the inputs.
void Mixer::BoundSourceInputs() {
  for (int i = 0; i < sourceCount_; ++i) {
    const Source* source = sources_[i];
    spp::Bound(source->GetFrameBuffer(), kMaxInputSample, source->ChannelCount() * frameLength_);
  }
}

// Encodes chunk by chunk, all object sources within a chunk before the next. With 300 frames and a
// chunk length of 128, the spans would be 128, 128 and 44. `encoded` stays false when there are no
// frames or no object source, which tells Mix to clear the stream itself.
void Mixer::AddObjectSourcesToEncoder(float* scratch, bool& encoded) {
  encoded = false;
  const int frames = frameLength_;
  const int order = GetHOAOrder();
  for (int offset = 0; offset < frames; offset += kEncoderChunkLength) {
    const int span = frames - offset < kEncoderChunkLength ? frames - offset : kEncoderChunkLength;
    // Reset for each chunk: the first object source overwrites the span and the others add to it,
    // so the stream needs no clearing beforehand.
    bool first = true;
    for (int i = 0; i < sourceCount_; ++i) {
      Source* source = sources_[i];
      if (!source->IsObject()) continue;
      const float* signal = source->GetFrameBuffer();
      const float gain = source->GetGain();
      // The encoder reads the chunk's span only; the scratch is laid out like the frame.
      if (source->IsMuted()) {
        // A muted source is encoded as silence instead of being skipped. If it is the first one,
        // its overwriting call is still what replaces the old samples in this span.
        spp::Scale(signal + offset, 0.0f, scratch + offset, span);
        signal = scratch;
      } else if (!(gain == 1.0f)) {
        // Only a gain other than 1 costs a copy; at unity the encoder reads the source's frame
        // directly. The source's own buffer is never scaled, so the gain cannot build up over the
        // chunks.
        spp::Scale(signal + offset, gain, scratch + offset, span);
        signal = scratch;
      }
      const int sourceOrder = source->EncodingOrder() != 0 ? source->EncodingOrder() : order;
      if (first) {
        encoder_->EncodeIndividual(source->Description(), signal, buffers_.encoded.get(),
                                   sourceOrder, offset, span);
        first = false;
      } else {
        encoder_->EncodeIndividualAdd(source->Description(), signal, buffers_.encoded.get(),
                                      sourceOrder, offset, span);
      }
      encoded = true;
    }
  }
}

// Each pass offers the call to every listed source whatever its kind; the counts only avoid passes
// with nothing to render. The order is reflectionHoaOrder_, not the GetHOAOrder() value used for
// direct sound.
void Mixer::AddReflectionsToEncoder(float* scratch) {
  const int order = reflectionHoaOrder_;
  if (objectSourceCount_ > 0) {
    for (int i = 0; i < sourceCount_; ++i) {
      sources_[i]->AddObjectReflectionsToEncoder(scratch, buffers_.encoded.get(), order);
    }
  }
  if (binauralDirectSourceCount_ > 0) {
    for (int i = 0; i < sourceCount_; ++i) {
      sources_[i]->AddObjectDirectReflectionsToEncoder(scratch, buffers_.encoded.get(), order);
    }
  }
}

void Mixer::AddHOASourceToEncoderOutput() {
  const int frames = frameLength_;
  for (int i = 0; i < sourceCount_; ++i) {
    const Source* source = sources_[i];
    // This test must come before the table lookup below, since point sources carry the convention
    // -1.
    if (!source->IsAmbisonic()) continue;
    const int stride = source->ChannelCount();
    // Channels beyond the mixer's own are dropped: an order 3 input has 16 channels, but a mixer
    // with 4 takes the first 4. The stride stays 16, because the input frame is still interleaved
    // that wide.
    const int count = stride < channelCount_ ? stride : channelCount_;
    const AmbisonicConvention convention = kFormatConventions[source->Convention()];
    for (int j = 0; j < count; ++j) {
      const InternalChannel internal = ToInternalChannel(convention, j);
      spp::DeinterleaveScaleAdd(source->GetFrameBuffer(), j, stride,
                                static_cast<float>(internal.toN3D), buffers_.encoded[internal.sid],
                                frames);
    }
  }
}

// Runs only when a new orientation is pending, so an unchanged listener costs nothing here.
void Mixer::UpdateMixerOrientation() {
  if (!orientationPending_) return;
  orientationPending_ = false;
  if (orientationKind_ == 1) {
    listenerRotation_ = RotationMatrix(eulerA_, eulerB_, eulerC_);
  } else if (orientationKind_ == 2) {
    // The top interface's frame (x right, y up, -z ahead) taken into the renderer's.
    listenerRotation_ = RotationMatrix(quaternionZ_, quaternionX_, -quaternionY_, -quaternionW_);
  } else {
    listenerRotation_ = RotationMatrix();
  }
  transformer_->SetListenerRotation(listenerRotation_);
  transformer_->ApplyRotation(true);
  // Cached filter pairs were chosen for the old rotation and would otherwise be kept, as
  // UpdateOrientation returns early while a choice exists.
  ForgetBinauralDirectChoices();
}

// Reverses the input conversion: inputs are multiplied by toN3D, so the output is divided by it.
// With an output gain of 1 and a toN3D of 2, the factor is 0.5 / 2 = 0.25. Here j is the channel
// in the caller's format and internal.sid the one read.
void Mixer::WriteAmbisonicToOutputBuffer(const float* const* channels, float* output) {
  const double g = muted_ ? 0.0 : static_cast<double>(outputGain_) * 0.5;
  const AmbisonicConvention convention = kFormatConventions[outputFormat_];
  for (int j = 0; j < channelCount_; ++j) {
    const InternalChannel internal = ToInternalChannel(convention, j);
    spp::InterleaveScale(channels[internal.sid], j, channelCount_,
                         static_cast<float>(g / internal.toN3D), output, frameLength_);
  }
}

// Reverb is applied to the internal stream before rotation, and only when point sources
// contribute; a mix of ambisonic inputs alone bypasses it. With nothing in the stream, the output
// is zeroed and the rest skipped.
void Mixer::RenderAmbisonic(bool reflectionsRendered) {
  const bool pointSources = objectSourceCount_ > 0;
  const bool directReflections = binauralDirectSourceCount_ > 0 && reflectionsRendered;
  if (ambisonicSourceCount_ > 0) {
    if (pointSources || binauralDirectSourceCount_ > 0)
      reverb_->ProcessAmbisonic(buffers_.encoded[0]);
  } else if (pointSources || directReflections) {
    reverb_->ProcessAmbisonic(buffers_.encoded[0]);
  } else {
    hx_memset(buffers_.output.get(), 0, sizeof(float) * channelCount_ * frameLength_);
    return;
  }
  const float* const* stream = buffers_.encoded.get();
  // An invariant rotation lets the encoded stream be written out directly, without the copy into
  // the transformed buffers.
  if (!transformer_->IsInvariant()) {
    transformer_->DoTransform(buffers_.encoded.get(), buffers_.transformed.get(), frameLength_);
    stream = buffers_.transformed.get();
  }
  WriteAmbisonicToOutputBuffer(stream, buffers_.output.get());
}

void Mixer::RenderBinaural(bool reflectionsRendered) {
  const int frames = frameLength_;
  float* left = buffers_.left.get();
  float* right = buffers_.right.get();
  float* output = buffers_.output.get();
  float* ears[2] = {left, right};
  // Either branch leaves both ear buffers freshly filled, which the binaural-direct sources below
  // rely on, because they add to them.
  if (ambisonicSourceCount_ > 0 || objectSourceCount_ > 0 ||
      (binauralDirectSourceCount_ > 0 && reflectionsRendered)) {
    transformer_->DoTransform(buffers_.encoded.get(), buffers_.transformed.get(), frames);
    decoder_->Decode(buffers_.transformed.get(), ears);
  } else {
    hx_memset(output, 0, sizeof(float) * 2 * frames);
    hx_memset(left, 0, sizeof(float) * frames);
    hx_memset(right, 0, sizeof(float) * frames);
  }
  if (binauralDirectSourceCount_ > 0 && decoder_->Is3DEnabled()) {
    int slot = 0;
    for (int i = 0; i < sourceCount_; ++i) {
      if (!sources_[i]->IsBinauralDirect()) continue;
      // Slots number the binaural-direct sources in list order, as SlotOfBinauralDirectSource
      // does. For object, direct, ambisonic, direct, the slots are 0 and 1. The slot advances even
      // if a source finds no filter and renders nothing.
      sources_[i]->AddBinDirectObjectToDecoderOutput(listenerX_, listenerY_, listenerZ_,
                                                     listenerRotation_, indexer_, ears, slot++);
    }
  }
  if (IsListenerInsideRoom()) reverb_->ProcessStereo(left, right);
  if (!decoder_->Is3DEnabled() && equalizer_ && equalizer_->IsEnabled()) {
    equalizer_->ApplyIR(left, right);
  }
  // The limiter works on the finished ear mix, before the output gain, so mute and volume do not
  // alter what it sees.
  limitor_->processStereo_I(ears, frames);
  const float g = ComputeGain();
  spp::InterleaveScale(left, 0, 2, g, output, frames);
  spp::InterleaveScale(right, 1, 2, g, output, frames);
}

// With 3D off, an output gain of 0.8 and an enabled equalizer whose factor is 1.25, the result is
// 0.8 x 1.25 x 0.5 = 0.5.
float Mixer::ComputeGain() const {
  if (muted_) return 0.0f;
  float g = outputGain_;
  if (equalizer_ && equalizer_->IsEnabled()) g *= equalizer_->GetGainFactor();
  if (!decoder_->Is3DEnabled()) g *= 0.5f;
  return g;
}

}  // namespace tessaro
