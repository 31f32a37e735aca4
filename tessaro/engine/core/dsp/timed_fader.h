// Gain faders of the renderer: gain changes glide linearly instead of jumping.
//
// MultiChannelTimedFader holds one gain per channel; a faded change of all gains is applied as a
// linear ramp over the first `rampLength` samples of the following processing calls. It spreads
// one input over many channels (encoding gains) or sums many inputs into one output (a row of a
// rotation block).
//
// TimedFader holds one gain with a zero / unity / constant / fading state; its fade may span
// several processing calls.
//
// Neither class allocates or fails after creation; the owner serialises every call (no locking).
// Results follow the engine rule: 0 success, 1 out of memory.
#ifndef TESSARO_ENGINE_CORE_DSP_TIMED_FADER_H_
#define TESSARO_ENGINE_CORE_DSP_TIMED_FADER_H_

#include "engine_result.h"

namespace tessaro {

// Result out-parameter of engine constructors (0 success, 1 out of memory, 2 invalid).

class MultiChannelTimedFader {
 public:
  // New fader with every gain 1. Returns 0, or 1 with `fader` nulled when memory runs out.
  static int Create(MultiChannelTimedFader*& fader, int channels, int rampLength);
  // Deletes the fader and nulls the pointer; a null pointer does nothing.
  static void Destroy(MultiChannelTimedFader*& fader);

  MultiChannelTimedFader(int channels, int rampLength, INTERNAL_RESULT& result);
  virtual ~MultiChannelTimedFader();

  // Builds the channel records (gains 1, nothing pending). A negative ramp length becomes 0.
  // Returns 1 and keeps nothing when an allocation fails.
  int Init(int channels, int rampLength);
  void Cleanup();
  // Forgets the channel records without freeing them.
  void StartUnitialized();
  bool IsInitialized() const;

  int ChannelCount() const { return channelCount_; }
  int RampLength() const { return rampLength_; }
  // True while a faded change waits for (or is in the middle of) its ramp.
  bool IsPending() const { return pending_; }
  // The gain the channel holds outside a ramp.
  float GainAt(int channel) const;

  // New target of channel c: gains[c] * factor. With `fade`, each channel whose gain changes
  // ramps to its target over the first ramp-length samples of the next processing calls; a
  // second faded change before that replaces the first and starts from the gains applied so far.
  // Without `fade`, or with a ramp length of 0, the gains change at once.
  void SetGains(const float* gains, float factor, bool fade);

  // One input to the first `count` channels: outputs[c][offset + i] (=|+=) gain_c * input[offset
  // + i] for i < frames. `Mul` also writes zeros into channels count .. ChannelCount() - 1.
  // A pending ramp covers the first samples of the call; a call shorter than the ramp applies
  // the part that fits and the next call continues it. Channels from count on are not ramped;
  // they hold their target once the ramp is over.
  void Mul(const float* input, float* const* outputs, int count, int offset, int frames);
  void MulAdd(const float* input, float* const* outputs, int count, int offset, int frames);

  // Many inputs to one output: output[offset + i] (=|+=) sum over c < count of
  // gain_c * inputs[c][offset + i]. The output must not be one of the inputs.
  void Mul(const float* const* inputs, float* output, int count, int offset, int frames);
  void MulAdd(const float* const* inputs, float* output, int count, int offset, int frames);

 private:
  // During a ramp, `current` is the gain the ramp starts from; sample k of the ramp has gain
  // rise_[k] * target + fall_[k] * current.
  struct Channel {
    float current;
    float target;
    bool ramping;
  };

  // Gain of ramp sample k (0 .. rampLength - 1) of a ramping channel.
  float RampGain(const Channel& channel, int k) const;
  // Samples of the pending ramp that the next call of `frames` samples covers (0 if none).
  int RampSegment(int frames) const;
  // Bodies of the one-to-many and many-to-one operations; count is already clamped.
  void Spread(const float* input, float* const* outputs, int count, int offset, int frames,
              bool add);
  void Sum(const float* const* inputs, float* output, int count, int offset, int frames, bool add);
  // Moves the pending ramp on by `length` samples and finishes it at its end.
  void AdvanceRamp(int length);
  // Every channel takes its target; nothing is pending any more.
  void FinishRamp();

  int channelCount_ = 0;
  int rampLength_ = 0;
  Channel* channels_ = nullptr;
  // Weights of the target and of the start gain along the ramp, (k + 1) / rampLength and
  // (rampLength - 1 - k) / rampLength, shared by every channel and made once at Init so that a
  // change of gains costs nothing per sample.
  float* rise_ = nullptr;
  float* fall_ = nullptr;
  bool pending_ = false;
  // Samples of the pending ramp already applied.
  int rampPosition_ = 0;
};

class TimedFader {
 public:
  enum State { kZero = 0, kUnity = 1, kConstant = 2, kFading = 3 };

  // New fader at unity gain; returns 0.
  static int Create(TimedFader*& fader);
  // Deletes the fader and nulls the pointer; a null pointer does nothing.
  static void Destroy(TimedFader*& fader);

  TimedFader();
  virtual ~TimedFader();

  // Gain and target = gain at once; the state follows the value (0, 1 or other).
  void Init(float gain);
  void ForceGain(float gain);
  // Clamps the gain to -64 .. 64; with samples != 1 and a gain different from the current one,
  // fades to it over `samples` samples, otherwise sets it at once.
  void SetGain(float gain, int samples);
  // Fades from the current gain so that sample `samples` of the coming calls has `gain`.
  // A length of 0 or less sets the gain at once.
  void StartFading(float gain, int samples);

  float Gain() const { return current_; }
  float Target() const { return target_; }
  int GetState() const { return state_; }

  // buffer[i] *= g
  void Mul(float* buffer, int n);
  // output[i] = input[i] * g
  void Mul(float* output, const float* input, int n);
  // Both pairs with the same gain sequence.
  void Mul_LR(float* outputL, float* outputR, const float* inputL, const float* inputR, int n);
  // output[i] += input[i] * g
  void MulAdd(float* output, const float* input, int n);
  void MulAdd_LR(float* outputL, float* outputR, const float* inputL, const float* inputR, int n);

 private:
  // Runs the fading part of a call of n samples through apply(i, gain) and returns the samples
  // it covered; the rest of the call takes the (then constant) gain of the state.
  template <typename ApplySample>
  int RunFade(int n, ApplySample apply);

  float current_ = 1.0f;
  float target_ = 1.0f;
  float step_ = 0.0f;
  int remaining_ = 1;
  int state_ = kUnity;
};

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_DSP_TIMED_FADER_H_
