#pragma once

// Gain laws that place one signal on a ring of 2, 4, 5 or 8 channels from one position x in
// -1..1, which runs once round the ring (-1 and 1 are the same place). Each law but the stereo
// one crossfades linearly between the two channels whose positions enclose x (their gains sum
// to 1) and gives every other channel of the law the floor gain 1e-13. A position outside
// -1..1 is taken as the nearer end, a NaN as 0.
// Reentrant, except that the random placements use the C library's generator (no lock).

struct AmplSurround {
  float gains[8];  // output channels 0 to 7
};

constexpr float surroundFloorGain = 1e-13f;

// g1 = (x + 1) / 2, g0 = 1 - g1.
void GetAmplStereo(float x, float* g0, float* g1);
// Channel positions, in eighths of the ring: g2 -3, g0 -1, g1 +1, g3 +3.
void GetAmplQuad(float x, float* g0, float* g1, float* g2, float* g3);
// Channel positions, in eighths of the ring: g3 -3, g0 -1, g1 0, g2 +1, g4 +3.
void GetAmpl50(float x, float* g0, float* g1, float* g2, float* g3, float* g4);
// Channel positions, in sixteenths of the ring: g3 -7, g1 -5, g6 -3, g0 -1, g2 +1, g7 +3,
// g5 +5, g4 +7.
void GetAmplOcto(float x, float* g0, float* g1, float* g2, float* g3, float* g4, float* g5,
                 float* g6, float* g7);

// One random placement, uniform within -width..width, by channel count: 8 or more the octo law
// into gains 0-7; 5 to 7 the five-channel law into gains 0-4; 4 the quad law into gains 0, 2,
// 3, 4; fewer the stereo law into gains 0 and 2. Gains not named are left as they were.
void GetAmplSurround(float width, int channels, AmplSurround* gains);
// Two independent placements, one per record.
void GetAmplSSurround(float width, int channels, AmplSurround* first, AmplSurround* second);
// Divides each of the sixteen gains by 1.414.
void CorrectAmplSurround(AmplSurround* first, AmplSurround* second);
