#pragma once

// The text families of the value utilities: a normalised value (0..1) to the text shown to the
// user and back, and steppers that rewrite a shown text one fine (coarse false) or coarse (coarse
// true) step down (Dec...) or up (Inc...), clamped at the limit on the side they move towards.
//
// Texts are caller-owned arrays of at least kValueTextSize bytes, written with a decimal point.
// A from-text function reads the leading number and ignores what follows (a unit, a percent
// sign). It returns true and writes out when the text holds a finite number; for a text without
// one ("abc", "nan", "inf") it returns false and leaves out as it was, so a caller that starts
// from the current value keeps it. A stepper leaves such a text unchanged.

#include "ValueHelpers.h"

// Position: shown 2v - 1 as "%5.2f"; back (s + 1) / 2 clamped to [0, 1]; steps 0.01 / 0.1 in
// [-1, 1].
void FloatToPositionStr(float v, char* text);
bool PositionStrToFloat(const char* text, float* out);
void DecPosition(char* text, bool coarse);
void IncPosition(char* text, bool coarse);

// Percent (decimal point rule): shown 100v as "%3.0f %"; back s / 100, not clamped; steps 1 / 5
// in [0, 100].
void FloatToPourCentStr(float v, char* text);
bool PourCentStrToFloat(const char* text, float* out);
void DecPourCent(char* text, bool coarse);
void IncPourCent(char* text, bool coarse);

// Euler angle: shown (v - 0.5) * 360 degrees as "%5.2f"; back s / 360 + 0.5 clamped.
void FloatToEulerStr(float v, char* text);
bool EulerStrToFloat(const char* text, float* out);

// Interpolation time: shown K e^(2v) - K seconds (K = 9.391058: 0 s .. 60 s) as "%3.1f s".
void FloatToInterSpeedStr(float v, char* text);
bool InterSpeedStrToFloat(const char* text, float* out);
void DecInterSpeed(char* text, bool coarse);
void IncInterSpeed(char* text, bool coarse);

// Agitation time: shown K e^(6v) - K seconds (K = 0.1490947: 0 s .. 60 s) as "%4.2f s".
void FloatToAgitationSpeedStr(float v, char* text);
bool AgitationSpeedStrToFloat(const char* text, float* out);
void DecAgitationSpeed(char* text, bool coarse);
void IncAgitationSpeed(char* text, bool coarse);

// Agitation amount: shown K e^(4v) - K percent (K = 1.8657361: 0 % .. 100 %) as "%3.1f %".
void FloatToAgitationAmplStr(float v, char* text);
bool AgitationAmplStrToFloat(const char* text, float* out);
void DecAgitationAmpl(char* text, bool coarse);
void IncAgitationAmpl(char* text, bool coarse);

// Percent: shown 100v as "%3.0f %" (no-unit variant "%3.0f"); back s / 100 clamped.
void FloatToPerCentStr(float v, char* text);
void FloatToPerCentNoUnitStr(float v, char* text);
bool PerCentStrToFloat(const char* text, float* out);
void DecPerCent(char* text, bool coarse);
void IncPerCent(char* text, bool coarse);

// Plain value: shown v as "%4.2f"; back s clamped; steps 0.01 / 0.05 in [0, 1].
void FloatToValueStr(float v, char* text);
bool ValueStrToFloat(const char* text, float* out);
void DecValue(char* text, bool coarse);
void IncValue(char* text, bool coarse);

// Gain up to +24 dB: shown 120v - 96 dB as "%4.0f dB", exactly 0 as "-96 dB"; steps 1 / 6 dB in
// [-96, 24]; a text beginning with "-\u221e" steps from -96.
void FloatToGain24Str(float v, char* text);
bool Gain24StrToFloat(const char* text, float* out);
void DecGain24(char* text, bool coarse);
void IncGain24(char* text, bool coarse);

// Gain up to +12 dB: shown 25.457924 - 121.45792 e^(-2.2v) dB (-96 .. +12) as "%5.0f dB"; steps
// 1 / 6 dB in [-96, 12], the steppers writing the number alone with "%f".
void FloatToGain12Str(float v, char* text);
bool Gain12StrToFloat(const char* text, float* out);
void DecGain12(char* text, bool coarse);
void IncGain12(char* text, bool coarse);
