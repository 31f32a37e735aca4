#pragma once

#include "SpatAlgo.h"

// Distance-based amplitude panning: speaker i gets (d_i + o)^(-e_i / 2), d_i its distance to
// the source, o a blur offset and e_i = 2a times its weight, normalised so that the squared
// gains sum to 1 for equal weights. In 3D mode height counts, scaled, and the rolloff is
// steeper.
class AlgoDBAP : public SpatAlgo {
 public:
  void set3DMode(bool on) override;
  void getSpeakersAmplitude(float* gains, const speakerPoint* speakers, const sourcePoint& source,
                            float spread, float focus) override;
  float getSpeakerAmplitude(int i, const speakerPoint* speakers, const sourcePoint& source,
                            float spread) override;

  float computeDistance(const speakerPoint& speaker, const sourcePoint& source, float zScale) const;
  // The gain of speaker i for exponent factor a and blur. Speakers that coincide with the
  // source take the whole signal, shared equally among those of the largest weight.
  float computeAmplitude(float a, int i, const speakerPoint* speakers, const sourcePoint& source,
                         float blur, float zScale) const;

  float getRolloff() const { return rolloff; }

 private:
  float rolloff = 8.0f;
};
