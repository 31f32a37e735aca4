#pragma once

// General numeric, random, text and timing helpers of the framework's value utilities.
// Free functions without state of their own, except Rand/RandC (the C library's generator) and
// SetUtilSampleRate (one process-wide rate). Every function is reentrant except those three.
//
// Shown texts are zero-terminated arrays owned by the caller, at least kValueTextSize bytes; the
// decimal separator is always a point, whatever the process's locale.

#include <cstddef>

constexpr std::size_t kValueTextSize = 80;

// low when x < low, high when high < x, otherwise x. The bounds come first. A NaN gives low, so
// that no caller ever stores a value that is not a number.
float Clip(float low, float high, float x);

// v * (high - low) + low: a normalised value in a range.
double ConvertRange(double v, double low, double high);

// (x - low) / (high - low), not clamped; the sentinels 2147483647 and 2147483648 give 1 and 0.
double ConvertToFloat(double x, double low, double high);

// True when tolerance > |a - b|.
bool Compare(float a, float b, float tolerance);

// rand() * 2^-31: uniform in [0, 1). The framework never seeds the generator.
float Rand();
// Rand() - 0.5: uniform in [-0.5, 0.5).
float RandC();

// snprintf of one float into text (kValueTextSize bytes), then the first ',' becomes '.'.
void mySprintf(char* text, const char* format, float v);

// sscanf of one float; the number of fields read.
int mySscanf(const char* text, const char* format, float* out);

// Reads the leading number of a text as "%f" does (leading blanks, a sign, digits, a point, an
// exponent), independently of the locale, and ignores what follows (a unit, a percent sign).
// True only for a finite number; out is left alone otherwise ("abc", "nan", "inf", "1e999").
bool ReadShownNumber(const char* text, double& out);

// Wall-clock time of day in microseconds.
double GetMicroseconds();

// True when the first n bytes of a and b are equal (true for n <= 0).
bool EqualData(const char* a, const char* b, long n);

// Suspends the calling thread for ms milliseconds (never on the audio thread).
void MyMilliSleep(int ms);

// The utility sample rate: stored by SetUtilSampleRate (initially 44100); nothing reads it but
// UtilSampleRate.
void SetUtilSampleRate(long rate);
float UtilSampleRate();

// Brings each angle (degrees) into [-180, 180]: one below -180 gains whole turns until it is not,
// one above 180 loses whole turns until it is not; -180 and 180 stay. A non-finite angle, which
// no number of turns brings into range, becomes 0.
void NormaliseEulerAngle(float* a, float* b, float* c);

// A hook that does nothing.
void checkWhetherWavelabHasChangedThread();
