/*
 * Turns a position on a ring of channels into one gain per channel. The laws for four and more
 * channels scale the position, find the segment it falls in and crossfade that segment's two
 * channels, with the floor gain for the rest. The random placements draw a position and let place
 * choose the law and the gains it fills.
 */
#include "SurroundPanningLaws.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// clamp lets a NaN through, and it would then fail every range test and reach the gains.
float onRing(float x) { return std::isnan(x) ? 0.0f : std::clamp(x, -1.0f, 1.0f); }

// Sets the gain of the channel approached across a segment and of the one being left.
void crossfade(float rising, float* approached, float* left) {
  *approached = rising;
  *left = 1.0f - rising;
}

void setFloor(std::initializer_list<float*> gains) {
  for (float* gain : gains) *gain = surroundFloorGain;
}

float randomPosition(float width) {
  // The factor is close to 1 / 2^31, so r runs from 0 to 1 where RAND_MAX is 2^31 - 1. With width
  // 0.8, r = 0.25 gives 0.4.
  const float r = static_cast<float>(std::rand()) * 4.656613e-10f;
  return width * (1.0f - 2.0f * r);
}

void place(float p, int channels, AmplSurround* record) {
  float* g = record->gains;
  if (channels >= 8) {
    GetAmplOcto(p, &g[0], &g[1], &g[2], &g[3], &g[4], &g[5], &g[6], &g[7]);
  } else if (channels >= 5) {
    GetAmpl50(p, &g[0], &g[1], &g[2], &g[3], &g[4]);
  } else if (channels == 4) {
    // Index 1 is left out because the five-channel law keeps its middle channel there; the other
    // four positions land on the same indices in both laws.
    GetAmplQuad(p, &g[0], &g[2], &g[3], &g[4]);
  } else {
    GetAmplStereo(p, &g[0], &g[2]);
  }
}

}  // namespace

void GetAmplStereo(float x, float* g0, float* g1) {
  *g1 = (onRing(x) + 1.0f) * 0.5f;
  *g0 = 1.0f - *g1;
}

void GetAmplQuad(float x, float* g0, float* g1, float* g2, float* g3) {
  const float t = 4.0f * onRing(x);
  if (t < -3.0f) {
    // Second half of the segment that starts at t = 3 and crosses the closing point: t = -4 here
    // and t = 4 in the last branch both give 0.5.
    crossfade((t + 5.0f) / 2.0f, g2, g3);
    setFloor({g0, g1});
  } else if (t < -1.0f) {
    crossfade((t + 3.0f) / 2.0f, g0, g2);
    setFloor({g1, g3});
  } else if (t < 1.0f) {
    crossfade((t + 1.0f) / 2.0f, g1, g0);
    setFloor({g2, g3});
  } else if (t < 3.0f) {
    crossfade((t - 1.0f) / 2.0f, g3, g1);
    setFloor({g0, g2});
  } else {
    crossfade((t - 3.0f) / 2.0f, g2, g3);
    setFloor({g0, g1});
  }
}

void GetAmpl50(float x, float* g0, float* g1, float* g2, float* g3, float* g4) {
  const float t = 4.0f * onRing(x);
  if (t < -3.0f) {
    crossfade((t + 5.0f) / 2.0f, g3, g4);
    setFloor({g0, g1, g2});
  } else if (t < -1.0f) {
    crossfade((t + 3.0f) / 2.0f, g0, g3);
    setFloor({g1, g2, g4});
  } else if (t < 0.0f) {
    // The two segments beside the middle channel are one unit wide, so t needs no halving: t =
    // -0.25 gives g1 0.75 and g0 0.25.
    crossfade(t + 1.0f, g1, g0);
    setFloor({g2, g3, g4});
  } else if (t < 1.0f) {
    crossfade(t, g2, g1);
    setFloor({g0, g3, g4});
  } else if (t < 3.0f) {
    crossfade((t - 1.0f) / 2.0f, g4, g2);
    setFloor({g0, g1, g3});
  } else {
    crossfade((t - 3.0f) / 2.0f, g3, g4);
    setFloor({g0, g1, g2});
  }
}

void GetAmplOcto(float x, float* g0, float* g1, float* g2, float* g3, float* g4, float* g5,
                 float* g6, float* g7) {
  setFloor({g0, g1, g2, g3, g4, g5, g6, g7});
  // Channels in ring order from t = -7 to +7, each segment two units wide; the segments below
  // -7 and from +7 on join g4 and g3 across the point where the ring closes.
  float* const ring[] = {g3, g1, g6, g0, g2, g7, g5, g4};
  const double t = 8.0 * static_cast<double>(onRing(x));
  if (t < -7.0) {
    crossfade(static_cast<float>((t + 9.0) / 2.0), g3, g4);
  } else if (t >= 7.0) {
    crossfade(static_cast<float>((t - 7.0) / 2.0), g3, g4);
  } else {
    // x = 0.25 gives t = 2, segment 4 and start 1, so g7 and g2 get 0.5 each. The limit of 6 keeps
    // segment + 1 inside the ring should rounding just below t = 7 reach 7.
    const int segment = std::min(static_cast<int>(std::floor((t + 7.0) / 2.0)), 6);
    const double start = -7.0 + 2.0 * segment;
    crossfade(static_cast<float>((t - start) / 2.0), ring[segment + 1], ring[segment]);
  }
}

void GetAmplSurround(float width, int channels, AmplSurround* gains) {
  place(randomPosition(width), channels, gains);
}

void GetAmplSSurround(float width, int channels, AmplSurround* first, AmplSurround* second) {
  place(randomPosition(width), channels, first);
  place(randomPosition(width), channels, second);
}

// Dividing by about the square root of 2 halves the power of each record, so two equal ones
// together carry about what one did. Every call divides again, and all eight gains must hold
// values beforehand.
void CorrectAmplSurround(AmplSurround* first, AmplSurround* second) {
  for (float& gain : first->gains) gain /= 1.414f;
  for (float& gain : second->gains) gain /= 1.414f;
}
