/*
 * Applies gains to float buffers and changes them linearly, without jumps. MultiChannelTimedFader
 * keeps a start and a target gain per channel, while one pair of weight tables and one ramp
 * position serve all channels. SetGains starts a ramp, and the Mul and MulAdd calls move it on by
 * their frame count, splitting a call into a ramped part and a constant rest. TimedFader holds a
 * single gain and adds a step per sample instead of reading tables. In both, the constant part
 * goes through ApplyGain, and the end of a ramp sets the gain to the exact target.
 */
#include "dsp/timed_fader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "dsp/spp.h"
#include "hx_memory.h"

namespace tessaro {

namespace {

void Fill(float* out, float value, int n) {
  for (int i = 0; i < n; ++i) out[i] = value;
}

void Copy(const float* in, float* out, int n) {
  // memmove permits overlapping buffers. The test for n > 0 matters because a negative n would
  // turn into a huge unsigned byte count.
  if (in != out && n > 0) std::memmove(out, in, sizeof(float) * n);
}

// out (=|+=) in * g, where exact gains of 0 and 1 cost a fill or a copy instead of a multiply.
void ApplyGain(const float* in, float g, float* out, int n, bool add) {
  // Zero is handled without a multiply also because infinity or NaN times zero is NaN; a silent
  // channel has to stay silent for such input.
  if (g == 0.0f) {
    if (!add) Fill(out, 0.0f, n);
  } else if (g == 1.0f) {
    if (add) {
      spp::Add(in, out, out, n);
    } else {
      Copy(in, out, n);
    }
  } else if (add) {
    spp::ScaleAndAdd(in, g, out, n);
  } else {
    spp::Scale(in, g, out, n);
  }
}

// One copy for AVX2 machines and one for the x86-64 baseline, picked by an ifunc resolver when
// the library loads. ThreadSanitizer instruments that resolver, which then runs before its
// runtime is up, so thread-sanitized builds keep the baseline copy only.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
#define TIMED_FADER_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define TIMED_FADER_CLONES
#endif

// out (=|+=) in * (rise * target + fall * start), the gains of a ramp made on the fly from the
// shared weights instead of a per-channel table.
TIMED_FADER_CLONES void ApplyRamp(const float* in, const float* rise, const float* fall,
                                  float start, float target, float* out, int n, bool add) {
  // With start 1, target 0.25 and a ramp of 4, the first weights are 0.25 and 0.75, giving 0.25 *
  // 0.25 + 0.75 * 1 = 0.8125.
  if (add) {
    for (int i = 0; i < n; ++i) out[i] += in[i] * (rise[i] * target + fall[i] * start);
  } else {
    for (int i = 0; i < n; ++i) out[i] = in[i] * (rise[i] * target + fall[i] * start);
  }
}

}  // namespace

int MultiChannelTimedFader::Create(MultiChannelTimedFader*& fader, int channels, int rampLength) {
  INTERNAL_RESULT result = kResultOutOfMemory;
  // A constructor has no return value, so it reports through the result reference. If Init fails,
  // the half-made object is destroyed and the caller gets a null pointer along with the error
  // code.
  fader = new (std::nothrow) MultiChannelTimedFader(channels, rampLength, result);
  if (fader == nullptr) return kResultOutOfMemory;
  if (result != 0) Destroy(fader);
  return result;
}

void MultiChannelTimedFader::Destroy(MultiChannelTimedFader*& fader) {
  delete fader;
  fader = nullptr;
}

MultiChannelTimedFader::MultiChannelTimedFader(int channels, int rampLength,
                                               INTERNAL_RESULT& result) {
  result = Init(channels, rampLength);
}

MultiChannelTimedFader::~MultiChannelTimedFader() { Cleanup(); }

int MultiChannelTimedFader::Init(int channels, int rampLength) {
  // Frees what a former Init allocated, so channels_ and rise_ must be null or own their blocks at
  // this point.
  Cleanup();
  if (channels < 0) channels = 0;
  if (rampLength < 0) rampLength = 0;
  // At least one record is allocated even for zero channels, because a null channels_ stands for
  // an uninitialized fader.
  Channel* records = static_cast<Channel*>(hx_malloc(sizeof(Channel) * std::max(channels, 1)));
  if (records == nullptr) return kResultOutOfMemory;
  float* weights = nullptr;
  if (rampLength > 0) {
    // One block holds both tables, the rising weights first and the falling ones after them.
    weights = static_cast<float*>(hx_malloc(sizeof(float) * 2 * rampLength));
    if (weights == nullptr) {
      hx_free(records);
      return kResultOutOfMemory;
    }
    for (int k = 0; k < rampLength; ++k) {
      // The weights for a ramp of 4 are 0.25, 0.5, 0.75, 1 rising and 0.75, 0.5, 0.25, 0 falling.
      // The last pair is exactly 1 and 0, so a ramp ends on its target without a rounding error.
      weights[k] = static_cast<float>(k + 1) / rampLength;
      weights[rampLength + k] = static_cast<float>(rampLength - 1 - k) / rampLength;
    }
  }
  for (int c = 0; c < channels; ++c) {
    records[c].current = 1.0f;
    records[c].target = 1.0f;
    records[c].ramping = false;
  }
  // Members are set only after both allocations have succeeded; an earlier return leaves the fader
  // uninitialized and without leaked blocks.
  channels_ = records;
  rise_ = weights;
  fall_ = weights != nullptr ? weights + rampLength : nullptr;
  channelCount_ = channels;
  rampLength_ = rampLength;
  pending_ = false;
  rampPosition_ = 0;
  return 0;
}

void MultiChannelTimedFader::Cleanup() {
  hx_free(channels_);
  // This frees both tables: fall_ points into the same block and must not be freed itself.
  hx_free(rise_);
  StartUnitialized();
}

void MultiChannelTimedFader::StartUnitialized() {
  channels_ = nullptr;
  rise_ = nullptr;
  fall_ = nullptr;
  channelCount_ = 0;
  pending_ = false;
  rampPosition_ = 0;
}

bool MultiChannelTimedFader::IsInitialized() const { return channels_ != nullptr; }

// While a ramp is pending this is the gain it started from, since current moves to the target only
// when the ramp ends. The channel index is not checked.
float MultiChannelTimedFader::GainAt(int channel) const { return channels_[channel].current; }

void MultiChannelTimedFader::SetGains(const float* gains, float factor, bool fade) {
  // Has to be read before pending_ is overwritten below. At position 0 no ramp gain has been
  // applied yet, and RampGain would be asked for index -1.
  const bool resumed = pending_ && rampPosition_ > 0;
  pending_ = fade && rampLength_ > 0;
  for (int c = 0; c < channelCount_; ++c) {
    Channel& channel = channels_[c];
    const float t = gains[c] * factor;
    if (!pending_) {
      channel.current = channel.target = t;
      channel.ramping = false;
      continue;
    }
    // A change that interrupts a ramp starts from the gain last applied, not from the gain held
    // before that ramp, so the signal never jumps back.
    if (resumed && channel.ramping) channel.current = RampGain(channel, rampPosition_ - 1);
    // The old target may be replaced only now, because RampGain above still blends with it. For a
    // ramp from 1 to 0 over 10 samples, cut after 4, it gave 0.4 * 0 + 0.6 * 1 = 0.6 as the new
    // start.
    channel.target = t;
    // A channel whose gain stays the same is left out of the ramp and keeps the cheaper constant
    // path.
    channel.ramping = (channel.current != t);
  }
  // Reset after the loop, which still needs the old position for channels caught in mid-ramp.
  rampPosition_ = 0;
}

// Gives the gain at ramp sample k, from 0 to rampLength_ - 1; current must still hold the gain
// from before the ramp.
float MultiChannelTimedFader::RampGain(const Channel& channel, int k) const {
  return rise_[k] * channel.target + fall_[k] * channel.current;
}

int MultiChannelTimedFader::RampSegment(int frames) const {
  if (!pending_) return 0;
  // Counts how many frames of this call still belong to the ramp: at position 99 of 100, a call of
  // 7 frames has 1.
  return std::max(0, std::min(rampLength_ - rampPosition_, frames));
}

// Called once per block after the channels are done, because they share one position; moving it on
// per channel would shift the later ones along the ramp.
void MultiChannelTimedFader::AdvanceRamp(int length) {
  rampPosition_ += length;
  if (rampPosition_ >= rampLength_) FinishRamp();
}

void MultiChannelTimedFader::FinishRamp() {
  // Channels left out of the ramp were silent or untouched meanwhile; they take their target
  // now rather than keep a stale gain until the next change.
  for (int c = 0; c < channelCount_; ++c) {
    if (channels_[c].ramping) channels_[c].current = channels_[c].target;
  }
  pending_ = false;
  rampPosition_ = 0;
}

void MultiChannelTimedFader::Mul(const float* input, float* const* outputs, int count, int offset,
                                 int frames) {
  if (channels_ == nullptr || frames <= 0) return;
  count = std::max(0, std::min(count, channelCount_));
  // The channels left out are written too, so outputs needs a valid pointer for each of the
  // fader's channels, not just for the first count. This happens before the input is read, so the
  // input must not share memory with them.
  for (int c = count; c < channelCount_; ++c) Fill(outputs[c] + offset, 0.0f, frames);
  Spread(input, outputs, count, offset, frames, false);
}

void MultiChannelTimedFader::MulAdd(const float* input, float* const* outputs, int count,
                                    int offset, int frames) {
  if (channels_ == nullptr || frames <= 0) return;
  // Channels from count on are left untouched here, and their output pointers are not read.
  Spread(input, outputs, std::max(0, std::min(count, channelCount_)), offset, frames, true);
}

void MultiChannelTimedFader::Mul(const float* const* inputs, float* output, int count, int offset,
                                 int frames) {
  if (channels_ == nullptr || frames <= 0) return;
  count = std::max(0, std::min(count, channelCount_));
  // Sum would write nothing without channels, so silence is written here. A pending ramp ends at
  // once however short the call is, whereas MulAdd with count 0 moves it on by the frames passed.
  if (count == 0) {
    Fill(output + offset, 0.0f, frames);
    if (pending_) FinishRamp();
    return;
  }
  Sum(inputs, output, count, offset, frames, false);
}

void MultiChannelTimedFader::MulAdd(const float* const* inputs, float* output, int count,
                                    int offset, int frames) {
  if (channels_ == nullptr || frames <= 0) return;
  Sum(inputs, output, std::max(0, std::min(count, channelCount_)), offset, frames, true);
}

void MultiChannelTimedFader::Spread(const float* input, float* const* outputs, int count,
                                    int offset, int frames, bool add) {
  // At position 99 of 100 and with 7 frames, one sample goes through the ramp and the other 6
  // through the constant part.
  const int segment = RampSegment(frames);
  if (segment > 0) {
    for (int c = 0; c < count; ++c) {
      const Channel& channel = channels_[c];
      if (channel.ramping) {
        ApplyRamp(input + offset, rise_ + rampPosition_, fall_ + rampPosition_, channel.current,
                  channel.target, outputs[c] + offset, segment, add);
      } else {
        ApplyGain(input + offset, channel.current, outputs[c] + offset, segment, add);
      }
    }
    // If this completes the ramp, FinishRamp copies the targets into current, and the rest of the
    // call below picks them up.
    AdvanceRamp(segment);
    offset += segment;
    frames -= segment;
  }
  // A ramp still running has used up all frames, so the constant part below never sees a channel
  // in mid-ramp.
  if (frames <= 0) return;
  for (int c = 0; c < count; ++c) {
    ApplyGain(input + offset, channels_[c].current, outputs[c] + offset, frames, add);
  }
}

void MultiChannelTimedFader::Sum(const float* const* inputs, float* output, int count, int offset,
                                 int frames, bool add) {
  const int segment = RampSegment(frames);
  if (segment > 0) {
    for (int c = 0; c < count; ++c) {
      const Channel& channel = channels_[c];
      // The overwriting form writes the first contribution and adds the others.
      const bool addThis = add || c > 0;
      if (channel.ramping) {
        ApplyRamp(inputs[c] + offset, rise_ + rampPosition_, fall_ + rampPosition_, channel.current,
                  channel.target, output + offset, segment, addThis);
      } else {
        ApplyGain(inputs[c] + offset, channel.current, output + offset, segment, addThis);
      }
    }
    AdvanceRamp(segment);
    offset += segment;
    frames -= segment;
  }
  if (frames <= 0) return;
  for (int c = 0; c < count; ++c) {
    // The rest of the call covers samples not yet written, so the first channel has to overwrite
    // once more here.
    ApplyGain(inputs[c] + offset, channels_[c].current, output + offset, frames, add || c > 0);
  }
}

int TimedFader::Create(TimedFader*& fader) {
  fader = new (std::nothrow) TimedFader();
  return fader != nullptr ? 0 : 1;
}

void TimedFader::Destroy(TimedFader*& fader) {
  delete fader;
  fader = nullptr;
}

TimedFader::TimedFader() = default;

TimedFader::~TimedFader() = default;

void TimedFader::Init(float gain) { ForceGain(gain); }

void TimedFader::ForceGain(float gain) {
  current_ = target_ = gain;
  step_ = 0.0f;
  remaining_ = 1;
  // Exact 0 and 1 get states of their own; any state other than kFading makes RunFade return at
  // once.
  state_ = gain == 0.0f ? kZero : (gain == 1.0f ? kUnity : kConstant);
}

void TimedFader::SetGain(float gain, int samples) {
  gain = std::min(64.0f, std::max(-64.0f, gain));
  // A fade of one sample is the same as setting the gain, and a gain equal to the present one
  // needs no fade. Taking this path in mid-fade stops the fade there.
  if (samples != 1 && gain != current_) {
    StartFading(gain, samples);
  } else {
    ForceGain(gain);
  }
}

void TimedFader::StartFading(float gain, int samples) {
  // Lengths of zero or less take effect at once, which also keeps zero out of the division below.
  if (samples <= 0) {
    ForceGain(gain);
    return;
  }
  state_ = kFading;
  target_ = gain;
  // The step starts from the present gain, even inside another fade, so the signal does not jump:
  // 1 to 0.5 over 4 samples gives -0.125.
  step_ = (gain - current_) / samples;
  remaining_ = samples;
}

// Passes the gain for each faded sample to apply and returns how many samples it handled. The
// callers process the rest with current_, which is constant by then.
template <typename ApplySample>
int TimedFader::RunFade(int n, ApplySample apply) {
  if (state_ != kFading || n <= 0) return 0;
  // The fade outlasts this call, so n is returned and the callers have no rest to process with a
  // gain that is still moving.
  if (n < remaining_) {
    for (int i = 0; i < n; ++i) {
      current_ += step_;
      apply(i, current_);
    }
    remaining_ -= n;
    return n;
  }
  // The last fade sample is left to the caller: with 4 remaining and n = 6, three samples are
  // stepped, ForceGain sets the exact target, and the other three use it. Rounding errors of the
  // added steps thus never reach the final gain.
  const int ramped = remaining_ - 1;
  for (int i = 0; i < ramped; ++i) {
    current_ += step_;
    apply(i, current_);
  }
  ForceGain(target_);
  return ramped;
}

// Working in place is fine because a sample is read before its own position is written.
void TimedFader::Mul(float* buffer, int n) { Mul(buffer, buffer, n); }

void TimedFader::Mul(float* output, const float* input, int n) {
  const int done = RunFade(n, [=](int i, float g) { output[i] = input[i] * g; });
  if (n > done) ApplyGain(input + done, current_, output + done, n - done, false);
}

void TimedFader::Mul_LR(float* outputL, float* outputR, const float* inputL, const float* inputR,
                        int n) {
  // One callback serves both channels, so the gain moves once per frame; two separate runs would
  // use up the fade on the left channel.
  const int done = RunFade(n, [=](int i, float g) {
    outputL[i] = inputL[i] * g;
    outputR[i] = inputR[i] * g;
  });
  if (n <= done) return;
  // ApplyGain leaves current_ unchanged, so both channels get the same gain for the rest.
  ApplyGain(inputL + done, current_, outputL + done, n - done, false);
  ApplyGain(inputR + done, current_, outputR + done, n - done, false);
}

void TimedFader::MulAdd(float* output, const float* input, int n) {
  const int done = RunFade(n, [=](int i, float g) { output[i] += input[i] * g; });
  if (n > done) ApplyGain(input + done, current_, output + done, n - done, true);
}

void TimedFader::MulAdd_LR(float* outputL, float* outputR, const float* inputL, const float* inputR,
                           int n) {
  const int done = RunFade(n, [=](int i, float g) {
    outputL[i] += inputL[i] * g;
    outputR[i] += inputR[i] * g;
  });
  if (n <= done) return;
  ApplyGain(inputL + done, current_, outputL + done, n - done, true);
  ApplyGain(inputR + done, current_, outputR + done, n - done, true);
}

}  // namespace tessaro
