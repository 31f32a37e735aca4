#pragma once

// The speaker feeds of one chunk: each input channel scaled by its speaker's distance gain and,
// when the frequency control asks for it, low-passed by a one-pole filter,
//   y[k] = a y[k-1] + (1 - a) x[k],  x = gain * input (single precision),
// with a y[k-1] formed in single precision, (1 - a) x[k] and the sum in double, and every y[k]
// stored in single precision. The filters are independent, so eight run side by side: their
// recursions overlap instead of each waiting on its own previous sample. Audio thread; no
// allocation.
namespace BinauralFeeds {

inline constexpr int lanes = 8;

// Eight feeds. Every lane must name real buffers: a lane without a feed reads silence and
// writes to scratch, with gain and coefficient 0. `state` holds y[-1] and receives the last y.
struct Group {
  const float* input[lanes];
  float* output[lanes];
  float gain[lanes];
  float coefficient[lanes];
  float* state[lanes];
};

// output = gain * input.
void scale(const Group& group, int frames) noexcept;
// output = the low-passed gain * input.
void scaleAndLowPass(const Group& group, int frames) noexcept;

}  // namespace BinauralFeeds
