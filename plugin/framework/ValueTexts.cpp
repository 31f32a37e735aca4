/*
 * Turns normalised control values into display texts and back, and moves a displayed number by a
 * step. Each Family row holds a format, a curve with its inverse, two step sizes and the limits;
 * toText, fromText and step apply whichever row they are given, so most public functions only pair
 * a row with one of the three. Steppers work on the number in the text, not on the normalised
 * value, so they start from what the format had already rounded. The two gain families have
 * steppers of their own because they write their texts differently. The rows are constant and no
 * other state is shared, so calls may come in any order.
 */
#include "ValueTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Makes K * (e^2 - 1), or 9.391058 * 6.389056, come to about 60, so that v = 1 shows 60 s.
// ValueUnits.cpp repeats this number, as it does the other curve constants below; change both
// together, or the shown value departs from the computed one.
constexpr double kInterSpeedK = 9.391058;
constexpr double kAgitationSpeedK = 0.1490947;
constexpr double kAgitationAmplK = 1.8657361;
// Offset and scale fix both ends of the curve: 25.457924 - 121.45792 is -96 at v = 0, and at v =
// 1, where e^-2.2 is about 0.1108, the result is 25.46 - 13.46 = 12. The curve approaches the
// offset but never reaches it.
constexpr double kGain12Offset = 25.457924;
constexpr double kGain12Scale = -121.45792;

// One text family: how a value is shown, how a shown number goes back to a value, and how the
// steppers move the shown number.
struct Family {
  // Must consume exactly one double, since writeText passes nothing else.
  const char* format;
  double (*shown)(double v);
  double (*value)(double s);
  // When false, neither the shown number nor the resulting value is limited, so "150 %" in
  // kPourCent gives 1.5; kPerCent gives 1 for the same text.
  bool clamped;
  // All four are in shown units (dB, seconds, percent), not in normalised ones.
  double fine, coarse, low, high;
};

// snprintf follows the process's locale and may write a decimal comma. Replacing the first comma
// is enough because the formats used here contain none themselves.
void writeText(char* text, const char* format, double number) {
  std::snprintf(text, kValueTextSize, format, number);
  if (char* comma = std::strchr(text, ',')) *comma = '.';
}

void toText(const Family& family, float v, char* text) {
  writeText(text, family.format, family.shown(v));
}

bool fromText(const Family& family, const char* text, float* out) {
  double shown = 0;
  // Leaving before out is written is what lets a caller keep its current value.
  if (!ReadShownNumber(text, shown)) return false;
  // A number beyond the shown range counts as the range's end: the logarithmic curves have no
  // value there (the +12 dB curve none above +25.46 dB).
  if (family.clamped) shown = std::min(family.high, std::max(family.low, shown));
  // The inverse curves can miss 0 or 1 by a rounding error, so the result is clamped again even
  // though the shown number already lies within the limits.
  const double value = family.value(shown);
  *out = family.clamped ? Clip(0.0f, 1.0f, static_cast<float>(value)) : static_cast<float>(value);
  return true;
}

// The stepped number, clamped on the side it moves to; false when the text holds no number.
bool stepped(const Family& family, const char* text, bool coarse, bool up, double& number) {
  if (!ReadShownNumber(text, number)) return false;
  const double step = coarse ? family.coarse : family.fine;
  // Only the limit in the direction of travel applies. A position text of "3" stepped down by 0.1
  // becomes 2.90, not 1.
  number = up ? std::min(family.high, number + step) : std::max(family.low, number - step);
  return true;
}

void step(const Family& family, char* text, bool coarse, bool up) {
  double number = 0;
  // The number is read out completely before the same buffer is overwritten, and the format puts
  // the unit back: "50 %" with a coarse step up becomes " 55 %".
  if (stepped(family, text, coarse, up, number)) writeText(text, family.format, number);
}

// v = 0.75 shows 0.50, and (0.5 + 1) / 2 leads back to 0.75.
const Family kPosition{"%5.2f",
                       [](double v) { return 2 * v - 1; },
                       [](double s) { return ConvertToFloat(s, -1, 1); },
                       true,
                       0.01,
                       0.1,
                       -1,
                       1};
const Family kPourCent{"%3.0f %%",
                       [](double v) { return ConvertRange(v, 0, 100); },
                       [](double s) { return ConvertToFloat(s, 0, 100); },
                       false,
                       1,
                       5,
                       0,
                       100};
// The steps are 0 because this family has no steppers; only the limits are used, by fromText.
const Family kEuler{"%5.2f",
                    [](double v) { return (v - 0.5) * 360.0; },
                    [](double s) { return s / 360.0 + 0.5; },
                    true,
                    0,
                    0,
                    -180,
                    180};
// Half the control's travel shows 16.1 s, not 30 s, which gives short times more room. The lower
// limit of 0 keeps the logarithm's argument at 1 or above.
const Family kInterSpeed{"%3.1f s",
                         [](double v) { return kInterSpeedK * std::exp(2 * v) - kInterSpeedK; },
                         [](double s) { return std::log((s + kInterSpeedK) / kInterSpeedK) * 0.5; },
                         true,
                         0.1,
                         1,
                         0,
                         60};
// The exponent of 6 bends the curve more strongly than the interpolation time's 2: v = 0.5 shows
// 2.85 s, though both end at 60 s.
const Family kAgitationSpeed{
    "%4.2f s",
    [](double v) { return kAgitationSpeedK * std::exp(6 * v) - kAgitationSpeedK; },
    [](double s) { return std::log((s + kAgitationSpeedK) / kAgitationSpeedK) / 6; },
    true,
    0.1,
    1,
    0,
    60};
// v = 0.5 shows 11.9 %, since 1.8657361 * (e^2 - 1) is about 11.92.
const Family kAgitationAmpl{
    "%3.1f %%",
    [](double v) { return kAgitationAmplK * std::exp(4 * v) - kAgitationAmplK; },
    [](double s) { return std::log((s + kAgitationAmplK) / kAgitationAmplK) * 0.25; },
    true,
    0.1,
    1,
    0,
    100};
const Family kPerCent{"%3.0f %%",
                      [](double v) { return 100.0 * v; },
                      [](double s) { return ConvertToFloat(s, 0, 100); },
                      true,
                      1,
                      5,
                      0,
                      100};
const Family kValue{
    "%4.2f", [](double v) { return v; }, [](double s) { return s; }, true, 0.01, 0.05, 0, 1};
// Linear in decibels: v = 0.75 gives 90 - 96 = -6 dB.
const Family kGain24{"%4.0f dB",
                     [](double v) { return 120 * v - 96; },
                     [](double s) { return ConvertToFloat(s, -96, 24); },
                     true,
                     1,
                     6,
                     -96,
                     24};
// In the inverse, s - kGain12Offset and kGain12Scale are both negative, so their quotient is
// positive as the logarithm requires. The upper limit of 12 keeps s below the offset, where that
// would stop being true.
const Family kGain12{"%5.0f dB",
                     [](double v) { return kGain12Offset + kGain12Scale * std::exp(-2.2 * v); },
                     [](double s) { return std::log((s - kGain12Offset) / kGain12Scale) / -2.2; },
                     true,
                     1,
                     6,
                     -96,
                     12};

// The minus sign and the first byte of the UTF-8 infinity sign.
bool beginsWithMinusInfinity(const char* text) {
  // Where char is signed, the byte 0xE2 reads as a negative number and would never equal 0xE2
  // without the cast. An empty text fails the first test, so the second byte is not read.
  return text[0] == '-' && static_cast<unsigned char>(text[1]) == 0xE2;
}

void stepGain24(char* text, bool coarse, bool up) {
  double number = 0;
  if (beginsWithMinusInfinity(text)) {
    // The infinity sign holds no number that stepped could read, so the minimum stands in for it:
    // a fine step up gives -95, a step down stays at -96.
    char minimum[kValueTextSize] = "-96";
    if (!stepped(kGain24, minimum, coarse, up, number)) return;
  } else if (!stepped(kGain24, text, coarse, up, number)) {
    return;
  }
  // The exact comparison works because clamping returns the limit itself. The fixed text has no
  // padding, whereas "%4.0f dB" would put a blank before -96; it matches what FloatToGain24Str
  // writes for 0.
  if (number == -96)
    std::snprintf(text, kValueTextSize, "-96 dB");
  else
    writeText(text, kGain24.format, number);
}

void stepGain12(char* text, bool coarse, bool up) {
  double number = 0;
  // A fine step up from "-6 dB" leaves "-5.000000". Gain12StrToFloat still reads that, because the
  // unit is not needed.
  if (stepped(kGain12, text, coarse, up, number)) writeText(text, "%f", number);
}

}  // namespace

void FloatToPositionStr(float v, char* text) { toText(kPosition, v, text); }
bool PositionStrToFloat(const char* text, float* out) { return fromText(kPosition, text, out); }
void DecPosition(char* text, bool coarse) { step(kPosition, text, coarse, false); }
void IncPosition(char* text, bool coarse) { step(kPosition, text, coarse, true); }

void FloatToPourCentStr(float v, char* text) { toText(kPourCent, v, text); }
bool PourCentStrToFloat(const char* text, float* out) { return fromText(kPourCent, text, out); }
void DecPourCent(char* text, bool coarse) { step(kPourCent, text, coarse, false); }
void IncPourCent(char* text, bool coarse) { step(kPourCent, text, coarse, true); }

void FloatToEulerStr(float v, char* text) { toText(kEuler, v, text); }
bool EulerStrToFloat(const char* text, float* out) { return fromText(kEuler, text, out); }

void FloatToInterSpeedStr(float v, char* text) { toText(kInterSpeed, v, text); }
bool InterSpeedStrToFloat(const char* text, float* out) { return fromText(kInterSpeed, text, out); }
void DecInterSpeed(char* text, bool coarse) { step(kInterSpeed, text, coarse, false); }
void IncInterSpeed(char* text, bool coarse) { step(kInterSpeed, text, coarse, true); }

void FloatToAgitationSpeedStr(float v, char* text) { toText(kAgitationSpeed, v, text); }
bool AgitationSpeedStrToFloat(const char* text, float* out) {
  return fromText(kAgitationSpeed, text, out);
}
void DecAgitationSpeed(char* text, bool coarse) { step(kAgitationSpeed, text, coarse, false); }
void IncAgitationSpeed(char* text, bool coarse) { step(kAgitationSpeed, text, coarse, true); }

void FloatToAgitationAmplStr(float v, char* text) { toText(kAgitationAmpl, v, text); }
bool AgitationAmplStrToFloat(const char* text, float* out) {
  return fromText(kAgitationAmpl, text, out);
}
void DecAgitationAmpl(char* text, bool coarse) { step(kAgitationAmpl, text, coarse, false); }
void IncAgitationAmpl(char* text, bool coarse) { step(kAgitationAmpl, text, coarse, true); }

void FloatToPerCentStr(float v, char* text) { toText(kPerCent, v, text); }
// Needs no family of its own: PerCentStrToFloat and the percent steppers read the text with or
// without its unit, though a stepper writes the unit back.
void FloatToPerCentNoUnitStr(float v, char* text) { writeText(text, "%3.0f", 100.0 * v); }
bool PerCentStrToFloat(const char* text, float* out) { return fromText(kPerCent, text, out); }
void DecPerCent(char* text, bool coarse) { step(kPerCent, text, coarse, false); }
void IncPerCent(char* text, bool coarse) { step(kPerCent, text, coarse, true); }

void FloatToValueStr(float v, char* text) { toText(kValue, v, text); }
bool ValueStrToFloat(const char* text, float* out) { return fromText(kValue, text, out); }
void DecValue(char* text, bool coarse) { step(kValue, text, coarse, false); }
void IncValue(char* text, bool coarse) { step(kValue, text, coarse, true); }

void FloatToGain24Str(float v, char* text) {
  if (v == 0.0f)
    std::snprintf(text, kValueTextSize, "-96 dB");
  else
    toText(kGain24, v, text);
}
bool Gain24StrToFloat(const char* text, float* out) { return fromText(kGain24, text, out); }
void DecGain24(char* text, bool coarse) { stepGain24(text, coarse, false); }
void IncGain24(char* text, bool coarse) { stepGain24(text, coarse, true); }

void FloatToGain12Str(float v, char* text) { toText(kGain12, v, text); }
bool Gain12StrToFloat(const char* text, float* out) { return fromText(kGain12, text, out); }
void DecGain12(char* text, bool coarse) { stepGain12(text, coarse, false); }
void IncGain12(char* text, bool coarse) { stepGain12(text, coarse, true); }
