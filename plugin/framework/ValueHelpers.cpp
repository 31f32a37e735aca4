/*
 * Collects small helpers for limiting and mapping values, for writing and reading them as text,
 * and for random numbers, time and angles. The one variable kept here is the sample rate, atomic
 * so that one thread can set it while others read it.
 */
#include "ValueHelpers.h"

#include <sys/time.h>

#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

std::atomic<float> utilSampleRate{44100.0f};

// Brings an angle into -180 ... 180 and leaves both ends as they are: 190 becomes -170, 540
// becomes 180. NaN and infinities give 0.
float normalisedAngle(float angle) {
  if (!std::isfinite(angle)) return 0.0f;
  // The whole turns the loop of single additions would make, counted at once.
  if (angle < -180.0f)
    return static_cast<float>(angle + 360.0 * std::ceil((-180.0 - angle) / 360.0));
  if (angle > 180.0f) return static_cast<float>(angle - 360.0 * std::ceil((angle - 180.0) / 360.0));
  return angle;
}

}  // namespace

float Clip(float low, float high, float x) {
  // A NaN fails both comparisons below and would be returned as it is.
  if (std::isnan(x)) return low;
  if (x < low) return low;
  if (high < x) return high;
  return x;
}

double ConvertRange(double v, double low, double high) { return v * (high - low) + low; }

double ConvertToFloat(double x, double low, double high) {
  // These two exact inputs skip the mapping, whatever the range. Otherwise this inverts
  // ConvertRange: 40 in 20 ... 100 gives 0.25; low and high must differ.
  if (x == 2147483647.0) return 1.0;
  if (x == 2147483648.0) return 0.0;
  return (x - low) / (high - low);
}

// Strict, so a tolerance of 0 never matches, and neither does a NaN.
bool Compare(float a, float b, float tolerance) { return tolerance > std::fabs(a - b); }

float Rand() { return static_cast<float>(std::rand()) * 4.656613e-10f; }

float RandC() { return Rand() - 0.5f; }

void mySprintf(char* text, const char* format, float v) {
  std::snprintf(text, kValueTextSize, format, static_cast<double>(v));
  // Some locales print a decimal comma. Only the first comma is replaced, even one that comes from
  // the format itself.
  if (char* comma = std::strchr(text, ',')) *comma = '.';
}

int mySscanf(const char* text, const char* format, float* out) {
  return std::sscanf(text, format, out);
}

bool ReadShownNumber(const char* text, double& out) {
  if (text == nullptr) return false;
  const char* p = text;
  while (*p != 0 && std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // from_chars reads the C locale's form whatever the process's locale; it refuses a sign.
  double value = 0;
  // Stops at the first character that is not part of the number, so "-12.5 dB" gives -12.5. On
  // failure out keeps its value.
  const auto result = std::from_chars(p, p + std::strlen(p), value, std::chars_format::general);
  if (result.ec != std::errc() || !std::isfinite(value)) return false;
  out = negative ? -value : value;
  return true;
}

double GetMicroseconds() {
  timeval now{};
  gettimeofday(&now, nullptr);
  // Counts from 1970 by the wall clock; values of this size are still whole numbers in a double.
  return static_cast<double>(now.tv_sec) * 1000000.0 + static_cast<double>(now.tv_usec);
}

bool EqualData(const char* a, const char* b, long n) {
  // An n of 0 or less compares nothing and counts as equal.
  for (long i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

void MyMilliSleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void SetUtilSampleRate(long rate) { utilSampleRate.store(static_cast<float>(rate)); }

float UtilSampleRate() { return utilSampleRate.load(); }

void NormaliseEulerAngle(float* a, float* b, float* c) {
  *a = normalisedAngle(*a);
  *b = normalisedAngle(*b);
  *c = normalisedAngle(*c);
}

void checkWhetherWavelabHasChangedThread() {}
