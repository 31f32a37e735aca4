#pragma once

// The value utilities' conversions of a normalised value (0..1) to physical units and back.

// v * 2 pi radians.
float FloatToPosition(float v);
// (v - 0.5) * 360 degrees, and back (degrees / 360 + 0.5, not clamped).
float FloatToEuler(float v);
float EulerToFloat(float degrees);

// 1 / (60 * seconds) of the interpolation-time and agitation-time curves; +infinity at v = 0.
void FloatToInterSpeed(float v, float* out);
void FloatToAgitationSpeed(float v, float* out);
// The agitation amount as a fraction: 1.8657361 (e^(4v) - 1) / 100.
void FloatToAgitationAmpl(float v, float* out);
void FloatToPerCent(float v, float* out);

// Linear gains of the +24 dB (120v - 96 dB) and +12 dB curves.
void FloatToGain24(float v, float* out);
void FloatToGain12(float v, float* out);

// 1e-15 for exactly 0, otherwise x.
void FloatToLinear(float x, float* out);
// 20 log10(g), -120 for exactly 0; and back, 0 below -120 dB.
float linearToDB(float g);
float dBtoLinear(float dB);

// The item of a list of count items for a value: (int)((count - 1) v + 0.5), kept inside
// 0 .. count - 1 (a value outside 0..1 or NaN never names a missing item).
int FloatToIndexPopup(float v, int count);
// index / (count - 1); 0 for a list of fewer than two items.
float IndexPopupToFloat(int index, int count);

// 2^(k x) / 2^k, 0 below x = 0.001; and its inverse ln(y 2^k) / (k ln 2).
float fLinTofLog(float x, float k);
float fLogTofLin(float y, float k);
