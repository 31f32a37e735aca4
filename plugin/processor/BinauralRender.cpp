// The audio thread's side of the bridge: host blocks cut at chunk boundaries, each chunk filtered,
// rendered by the engine and returned through the output ring.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "Binaural.h"
#include "BinauralChunkBuffers.h"
#include "BinauralFeeds.h"
#include "tessaro.h"

namespace {

// The low-pass is stable only while its coefficient stays below 1; the cube's diagonal allows
// distances (17 m) at which the coefficient would pass it.
constexpr float maxLowPassCoefficient = 0.999f;
// At or below this frequency control the feeds are not low-passed.
constexpr float lowPassThreshold = 0.01f;

}  // namespace

void Binaural::processBlock(juce::AudioBuffer<float>& buffer, int inputs) noexcept {
  if (restartPending.exchange(false)) {
    outputRing.Reset(0, 0);
    outputRing.Put(0.0f, latencySamples);
    chunkPhase = 0;
    chunkIntact = true;
  }
  const int frames = buffer.getNumSamples();
  const int ears = std::min(buffer.getNumChannels(), 2);
  for (int offset = 0; offset < frames;) {
    const int piece = std::min(frames - offset, chunkFrames - chunkPhase);
    feedPiece(buffer, inputs, offset, piece);
    // Every completed chunk adds one chunk to a ring that started with one, so it always holds
    // the frames this piece takes.
    float* out[2] = {ears > 0 ? buffer.getWritePointer(0, offset) : nullptr,
                     ears > 1 ? buffer.getWritePointer(1, offset) : nullptr};
    outputRing.Get(out, 2, static_cast<uint32_t>(piece), false);
    offset += piece;
  }
  for (int c = 2; c < buffer.getNumChannels(); ++c) buffer.clear(c, 0, frames);
}

// One piece of a host block, within one chunk. The rebuild lock is tried once per piece; a chunk
// with a piece that met it, or whose ring was rebuilt under it, is rendered as silence. A piece
// that is a whole chunk is rendered straight from the host's buffer.
void Binaural::feedPiece(const juce::AudioBuffer<float>& buffer, int inputs, int offset,
                         int frames) {
  const bool locked = rebuildLock.tryEnter();
  const float* piece[maxSpeakers];
  bool direct = false;
  if (locked) {
    if (chunkPhase == 0)
      inputRing.Discard(inputRing.Len());
    else if (static_cast<int>(inputRing.Len()) != chunkPhase)
      chunkIntact = false;
    if (chunkIntact) {
      const int channels = static_cast<int>(inputRing.GetNumChannels());
      const int available = std::clamp(std::min(inputs, buffer.getNumChannels()), 0, maxSpeakers);
      for (int c = 0; c < channels; ++c)
        piece[c] = c < available ? buffer.getReadPointer(c, offset) : chunks->silence.data();
      direct = frames == chunkFrames;
      if (!direct)
        inputRing.Put(piece, static_cast<uint32_t>(channels), static_cast<uint32_t>(frames), false);
    }
  } else {
    chunkIntact = false;
  }
  chunkPhase += frames;
  if (chunkPhase == chunkFrames) {
    if (locked && chunkIntact) {
      doBinauralProcess(direct ? piece : nullptr);
    } else {
      if (locked) inputRing.Discard(inputRing.Len());
      outputRing.Put(0.0f, chunkFrames);
      silencedChunks.fetch_add(1);
    }
    chunkPhase = 0;
    chunkIntact = true;
  }
  if (locked) rebuildLock.exit();
}

void Binaural::applyHandOvers() {
  ListenerControls newControls;
  uint32_t version = 0;
  if (controls.tryLoad(newControls, version) && version != appliedControlsVersion) {
    appliedControlsVersion = version;
    appliedControls = newControls;
    if (listener != nullptr) {
      tessaro_listener_set_position(listener, newControls.position[0], newControls.position[1],
                                    newControls.position[2]);
    }
    computeAttenuation();
  }
  _HXQuaternion q;
  if (orientation.tryLoad(q, version) && version != appliedOrientationVersion) {
    appliedOrientationVersion = version;
    if (listener != nullptr) tessaro_listener_set_orientation(listener, q.x, q.y, q.z, q.w);
  }
}

void Binaural::computeAttenuation() {
  const float* l = appliedControls.position;
  for (int i = 0; i < speakerCount; ++i) {
    const auto& s = speakerPositions[static_cast<size_t>(i)];
    const float dx = s[0] - l[0];
    const float dy = s[1] - l[1];
    const float dz = s[2] - l[2];
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz) + roomScale * 0.001f;
    distances[i] = distance;
    coefficients[i] =
        std::min(distance * appliedControls.frequency / roomScale, maxLowPassCoefficient);
    gains[i] = std::clamp(std::pow(distance, -2.0f * appliedControls.distance), 0.0f, 1.0f);
  }
}

// speakerOrder[s]: the input channel that feeds speaker s, or -1 when none does (that speaker
// gets silence).
void Binaural::buildSpeakerOrder() {
  speakerOrder.fill(-1);
  const IOConfig* routing = routingTable.load();
  if (routing == nullptr) {
    std::iota(speakerOrder.begin(), speakerOrder.begin() + speakerCount, 0);
    return;
  }
  // A table caught while it changes is read again before the next chunk.
  IOConfig::Table table;
  if (routing->readTable(IOConfig::Side::input, table)) routingCopy = table;
  const int channels = static_cast<int>(inputRing.GetNumChannels());
  for (int c = 0; c < channels; ++c) {
    const int speaker = routingCopy[static_cast<size_t>(c)];
    if (speaker >= 0 && speaker < maxSpeakers) speakerOrder[static_cast<size_t>(speaker)] = c;
  }
}

// Every speaker's source gets its channel's chunk, scaled and low-passed, eight speakers at a
// time; a speaker that no channel feeds gets silence.
void Binaural::writeSpeakerFeeds(const float* const* channels, int channelCount) {
  const bool filtering = appliedControls.frequency > lowPassThreshold;
  BinauralFeeds::Group group;
  tessaro_source* feeding[BinauralFeeds::lanes];
  int count = 0;
  const auto flush = [&] {
    // Lanes without a feed read silence into scratch.
    for (int j = count; j < BinauralFeeds::lanes; ++j) {
      group.input[j] = chunks->silence.data();
      group.output[j] = chunks->scratch.data();
      group.gain[j] = 0.0f;
      group.coefficient[j] = 0.0f;
      group.state[j] = &chunks->scratchState;
    }
    if (filtering)
      BinauralFeeds::scaleAndLowPass(group, chunkFrames);
    else
      BinauralFeeds::scale(group, chunkFrames);
    for (int j = 0; j < count; ++j)
      tessaro_source_buffer_write(feeding[j], group.output[j], chunkFrames);
    count = 0;
  };
  for (int i = 0; i < speakerCount; ++i) {
    tessaro_source* source = sources[static_cast<size_t>(i)];
    if (source == nullptr) continue;
    tessaro_source_buffer_reset(source);
    const int c = speakerOrder[static_cast<size_t>(i)];
    if (c < 0 || c >= channelCount) {
      tessaro_source_buffer_write_silence(source, chunkFrames);
      continue;
    }
    feeding[count] = source;
    group.input[count] = channels[c];
    group.output[count] = chunks->filtered[static_cast<size_t>(c)].data();
    group.gain[count] = gains[static_cast<size_t>(i)];
    group.coefficient[count] = coefficients[static_cast<size_t>(i)];
    group.state[count] = &filterStates[static_cast<size_t>(c)];
    if (++count == BinauralFeeds::lanes) flush();
  }
  if (count > 0) flush();
}

// Renders the chunk that is complete: `channels` holds one chunk per input-ring channel, or is
// null to take the chunk from the ring.
void Binaural::doBinauralProcess(const float* const* channels) {
  applyHandOvers();
  buildSpeakerOrder();
  const int channelCount = static_cast<int>(inputRing.GetNumChannels());
  float* fromRing[maxSpeakers];
  if (channels == nullptr) {
    for (int c = 0; c < channelCount; ++c)
      fromRing[c] = chunks->input[static_cast<size_t>(c)].data();
    inputRing.Get(fromRing, static_cast<uint32_t>(channelCount), chunkFrames, false);
    channels = fromRing;
  }
  writeSpeakerFeeds(channels, channelCount);
  float* left = chunks->left.data();
  float* right = chunks->right.data();
  if (renderable) {
    float* interleaved = chunks->engineOutput.data();
    tessaro_context_process(context);
    tessaro_listener_buffer_read(listener, interleaved, chunkFrames);
    for (int k = 0; k < chunkFrames; ++k) {
      left[k] = interleaved[2 * k];
      right[k] = interleaved[2 * k + 1];
    }
  } else {
    std::fill(left, left + chunkFrames, 0.0f);
    std::fill(right, right + chunkFrames, 0.0f);
  }
  const float* ears[2] = {left, right};
  outputRing.Put(ears, 2, chunkFrames, false);
}
