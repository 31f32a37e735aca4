/*
 * Computes the physical quantities behind normalised values: angles, rates, linear gains and list
 * positions. The private curves repeat the formulas and constants of the text families, so a
 * computed quantity agrees with the text shown for the same value. Inputs are mostly taken as they
 * come; FloatToIndexPopup is the one that clamps its value.
 */
#include "ValueUnits.h"

#include <cmath>

#include "ValueHelpers.h"

namespace {

double interSpeedSeconds(double v) { return 9.391058 * std::exp(2 * v) - 9.391058; }
double agitationSpeedSeconds(double v) { return 0.1490947 * std::exp(6 * v) - 0.1490947; }
double gain12Decibels(double v) { return 25.457924 - 121.45792 * std::exp(-2.2 * v); }

}  // namespace

float FloatToPosition(float v) { return static_cast<float>(v * 6.283185307179586); }

float FloatToEuler(float v) { return static_cast<float>((v - 0.5) * 360.0); }

float EulerToFloat(float degrees) { return static_cast<float>(degrees / 360.0 + 0.5); }

// At v = 1 the curve gives 60 s, so the result is 1 / 3600.
void FloatToInterSpeed(float v, float* out) {
  *out = static_cast<float>(1.0 / (60.0 * interSpeedSeconds(v)));
}

void FloatToAgitationSpeed(float v, float* out) {
  *out = static_cast<float>(1.0 / (60.0 * agitationSpeedSeconds(v)));
}

void FloatToAgitationAmpl(float v, float* out) {
  *out = static_cast<float>(1.8657361 * (std::exp(4.0 * v) - 1.0) / 100.0);
}

void FloatToPerCent(float v, float* out) { *out = v; }

// The exponent is (120v - 96) / 20; v = 0.8 makes it 0, a gain of 1.
void FloatToGain24(float v, float* out) {
  *out = static_cast<float>(std::pow(10.0, 6.0 * v - 4.8));
}

void FloatToGain12(float v, float* out) {
  *out = static_cast<float>(std::pow(10.0, gain12Decibels(v) / 20.0));
}

void FloatToLinear(float x, float* out) { *out = x == 0.0f ? 1e-15f : x; }

float linearToDB(float g) { return g == 0.0f ? -120.0f : 20.0f * std::log10(g); }

float dBtoLinear(float dB) {
  return dB < -120.0f ? 0.0f : static_cast<float>(std::pow(10.0, dB / 20.0));
}

int FloatToIndexPopup(float v, int count) {
  if (count <= 1) return 0;
  // Adding 0.5 before truncating rounds to the nearest item: with 5 items, v = 0.6 gives 2.4 + 0.5
  // = 2.9, so item 2.
  return static_cast<int>(static_cast<float>(count - 1) * Clip(0.0f, 1.0f, v) + 0.5f);
}

float IndexPopupToFloat(int index, int count) {
  return count < 2 ? 0.0f : static_cast<float>(index) / static_cast<float>(count - 1);
}

float fLinTofLog(float x, float k) {
  // Without the cutoff x = 0 would give 2^-k rather than 0.
  return x < 0.001f ? 0.0f : std::pow(2.0f, k * x) / std::pow(2.0f, k);
}

float fLogTofLin(float y, float k) {
  return static_cast<float>(std::log(y * std::pow(2.0, k)) / (k * 0.6931471805599453));
}
