/*
 * Turns the distances between a source and the speakers into one gain per speaker. The two public
 * gain methods derive an exponent factor and a blur from spread and focus; computeAmplitude then
 * weighs one speaker against all the active ones, using computeDistance. The 3D mode affects both
 * the distance and the rolloff.
 */
#include "AlgoDBAP.h"

#include <algorithm>
#include <cmath>
#include <limits>

void SpatAlgo::setNumSpeakers(int n) {
  // The upper bound protects computeAmplitude, which fills stack arrays of maxSpeakers entries up
  // to this count.
  numSpeakers = std::clamp(n, 0, static_cast<int>(SpeakerSets::maxSpeakers));
}

void AlgoDBAP::set3DMode(bool on) {
  SpatAlgo::set3DMode(on);
  rolloff = on ? 15.0f : 8.0f;
}

float AlgoDBAP::computeDistance(const speakerPoint& speaker, const sourcePoint& source,
                                float zScale) const {
  const double dx = speaker.x - source.x;
  const double dy = speaker.y - source.y;
  double squared = dx * dx + dy * dy;
  if (is3D) {
    const double dz = speaker.z - source.z;
    // zScale multiplies the squared height, so a scale of 51 stretches heights by about 7.1.
    squared += zScale * dz * dz;
  }
  return static_cast<float>(std::sqrt(squared));
}

float AlgoDBAP::computeAmplitude(float a, int i, const speakerPoint* speakers,
                                 const sourcePoint& source, float blur, float zScale) const {
  if (i < 0 || i >= numSpeakers) return 0.0f;
  const double p = 2.0 * a;
  const double offset = 0.02 * blur;
  // The sum of (r_i^e_i / r_j^e_j) is formed from logarithms: the powers themselves overflow
  // for heavy weights and are 0 for a speaker on the source, where the quotients are 0 / 0.
  double logPower[SpeakerSets::maxSpeakers];
  bool onSource[SpeakerSets::maxSpeakers];
  double strongestOnSource = -std::numeric_limits<double>::infinity();
  for (int j = 0; j < numSpeakers; ++j) {
    const double r = computeDistance(speakers[j], source, zScale) + offset;
    const double e = speakers[j].weight * p;
    onSource[j] = r == 0.0 && e > 0.0;
    // A weight of 0 gives the power r^0 = 1, whose logarithm is 0; computing 0 * log(0) instead
    // would give NaN.
    logPower[j] = e == 0.0 ? 0.0 : e * std::log(r);
    if (onSource[j]) strongestOnSource = std::max(strongestOnSource, e);
  }

  if (std::isfinite(strongestOnSource)) {
    // Speakers on the source: as the source reaches them, the largest exponent dominates the
    // others, and speakers that share it share the signal equally.
    int sharing = 0;
    for (int j = 0; j < numSpeakers; ++j)
      if (onSource[j] && speakers[j].weight * p == strongestOnSource) ++sharing;
    const bool shares = onSource[i] && speakers[i].weight * p == strongestOnSource;
    return shares ? static_cast<float>(1.0 / std::sqrt(sharing)) : 0.0f;
  }

  double u = 0.0;
  // Two speakers of weight 1 at distances 1 and 2 with a = 1 have e = 2. The near one gets u = 1 +
  // 1/4 and gain 0.894, the far one u = 1 + 4 and gain 0.447; the squares add up to 0.8 + 0.2 = 1.
  for (int j = 0; j < numSpeakers; ++j) u += j == i ? 1.0 : std::exp(logPower[i] - logPower[j]);
  // An overflowing quotient makes u infinite, and the gain is then its limit, 0.
  return std::isfinite(u) ? static_cast<float>(1.0 / std::sqrt(u)) : 0.0f;
}

float AlgoDBAP::getSpeakerAmplitude(int i, const speakerPoint* speakers, const sourcePoint& source,
                                    float spread) {
  const float b = std::pow(spread, 0.25f);
  return computeAmplitude((1.0f - b) * rolloff + 0.1f, i, speakers, source, b, 1.0f);
}

void AlgoDBAP::getSpeakersAmplitude(float* gains, const speakerPoint* speakers,
                                    const sourcePoint& source, float spread, float focus) {
  const float f = std::pow(focus, 8.0f);
  const float zScale = 50.0f * f + 1.0f;
  const float b = is3D ? spread : std::pow(spread, 0.25f);
  // With rolloff 8 and no spread, focus 0 gives a = 8.1 and focus 1 gives 40.1. Full spread leaves
  // 0.1, an almost even distribution.
  const float a = (4.0f * focus + 1.0f) * ((1.0f - b) * rolloff) + 0.1f;
  for (int i = 0; i < numSpeakers; ++i) {
    // A flagged speaker gets 0 but still counts in the sums of the others, so their gains do not
    // rise.
    const bool sounds = speakers[i].flag == 0 && source.flag == 0;
    gains[i] = sounds ? computeAmplitude(a, i, speakers, source, b, zScale) : 0.0f;
  }
}
