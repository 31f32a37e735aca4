// Distance law of one source: the gain a source at a given distance receives.
//
// Modes: 0 none (gain 1), 1 inverse distance, 2 linear. Distances are in metres. The setters keep
// the effective minimum at or below the effective maximum. Plain value object; the owner
// serialises calls.
#ifndef TESSARO_ENGINE_CORE_DSP_ATTENUATION_H_
#define TESSARO_ENGINE_CORE_DSP_ATTENUATION_H_

namespace tessaro {

class Attenuation {
 public:
  enum Mode { kNone = 0, kInverseDistance = 1, kLinear = 2 };

  Attenuation();
  virtual ~Attenuation();

  // Gain for a source at `distance` metres: 1 up to the effective minimum, 0 from the effective
  // maximum on, and in between minimum / distance (mode 1) or a straight line from 1 to 0
  // (mode 2). Any other mode gives 1.
  float Calculate(float distance) const;

  void SetMode(int mode) { mode_ = mode; }
  int GetMode() const { return mode_; }

  // The effective minimum becomes `distance`, and the effective maximum is raised to it if needed.
  void SetMinimumDistance(float distance);
  // The effective maximum becomes `distance`, or the effective minimum if that is larger; the
  // effective minimum is the minimum as set, but not below 0.
  void SetMaximumDistance(float distance);

  float MinimumDistance() const { return minimum_; }
  float MaximumDistance() const { return maximum_; }
  float EffectiveMinimumDistance() const { return effectiveMinimum_; }
  float EffectiveMaximumDistance() const { return effectiveMaximum_; }
  float DefaultMinimumDistance() const { return defaultMinimum_; }
  float DefaultMaximumDistance() const { return defaultMaximum_; }

 private:
  float defaultMinimum_ = 1.5f;
  float defaultMaximum_ = 500.0f;
  int mode_ = kInverseDistance;
  float minimum_ = 1.5f;
  float maximum_ = 500.0f;
  float effectiveMinimum_ = 1.5f;
  float effectiveMaximum_ = 500.0f;
};

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_DSP_ATTENUATION_H_
