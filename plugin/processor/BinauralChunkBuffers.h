#pragma once

#include <array>

#include "Binaural.h"

// The per-chunk working buffers of the bridge, allocated once at construction (about 130 KB,
// too much for a member held inline).
struct Binaural::ChunkBuffers {
  // One chunk per input-ring channel, as read from the ring, and after gain and low-pass.
  std::array<std::array<float, chunkFrames>, maxSpeakers> input{};
  std::array<std::array<float, chunkFrames>, maxSpeakers> filtered{};
  // One engine buffer of interleaved stereo, and its two ears.
  std::array<float, 2 * chunkFrames> engineOutput{};
  std::array<float, chunkFrames> left{};
  std::array<float, chunkFrames> right{};
  // Fed to ring channels for which the host block has no input channel, and to feed lanes
  // without a speaker, which write to scratch.
  std::array<float, chunkFrames> silence{};
  std::array<float, chunkFrames> scratch{};
  float scratchState = 0.0f;
};
