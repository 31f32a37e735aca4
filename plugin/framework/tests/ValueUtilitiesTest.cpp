/*
 * Pins the conversions between the 0 to 1 parameter range and the texts and units shown for it.
 * Tables of function pointers let functions with the same signature share one test, and two small
 * helpers supply the text buffer. The text tests cover formatting, reading back and stepping; the
 * others cover clipping, angle wrapping, list indices, unit formulas and the packed agitation
 * value. NaN and infinity are tried where a comparison or a cast could go wrong.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "ValueUtilities.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

std::string shown(void (*toText)(float, char*), float v) {
  char text[kValueTextSize];
  toText(v, text);
  return text;
}

// Steppers rewrite their text in place, so the literal is first copied into a writable buffer of
// full size: the result can be longer, as when "10" becomes "12.000000".
std::string stepped(void (*stepper)(char*, bool), const char* start, bool coarse) {
  char text[kValueTextSize];
  std::snprintf(text, sizeof text, "%s", start);
  stepper(text, coarse);
  return text;
}

TEST(ValueTexts, ShowValuesInEachFamilysFormat) {
  struct Case {
    void (*toText)(float, char*);
    float v;
    const char* expected;
  };
  // Padding and decimals are part of each expectation. An angle of 0.75 is 0.75 * 360 - 180 = 90,
  // and 0.8 on the gain scale from -96 to 24 is -96 + 0.8 * 120 = 0 dB.
  const Case cases[] = {
      {FloatToPositionStr, 0.5f, " 0.00"},        {FloatToPositionStr, 1.0f, " 1.00"},
      {FloatToEulerStr, 0.0f, "-180.00"},         {FloatToEulerStr, 0.75f, "90.00"},
      {FloatToPerCentStr, 0.5f, " 50 %"},         {FloatToPerCentNoUnitStr, 0.25f, " 25"},
      {FloatToPourCentStr, 0.75f, " 75 %"},       {FloatToGain24Str, 0.0f, "-96 dB"},
      {FloatToGain24Str, 0.8f, "   0 dB"},        {FloatToInterSpeedStr, 1.0f, "60.0 s"},
      {FloatToAgitationSpeedStr, 0.0f, "0.00 s"}, {FloatToAgitationAmplStr, 1.0f, "100.0 %"},
      {FloatToValueStr, 0.25f, "0.25"},           {FloatToGain12Str, 1.0f, "   12 dB"},
      {FloatToGain12Str, 0.0f, "  -96 dB"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(c.toText, c.v), c.expected) << c.v;
}

TEST(ValueTexts, ShownTextsUseAPointWhateverTheLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // The string setlocale returns may be overwritten by the next call, so it is copied before the
  // locale changes.
  const std::string saved = previous != nullptr ? previous : "C";
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
      std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr)
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  const std::string text = shown(FloatToPositionStr, 0.25f);
  float value = 0;
  const bool read = PositionStrToFloat("0.5", &value);
  // The locale belongs to the whole process, so it is put back before the checks report anything.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(text, "-0.50");
  EXPECT_TRUE(read);
  EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST(ValueTexts, ReadNumbersBackClampingWhereTheFamilySays) {
  struct Case {
    bool (*fromText)(const char*, float*);
    const char* text;
    float expected;
  };
  // PerCent clamps 150 to 1 while PourCent lets it through as 1.5, so the two are not
  // interchangeable. Euler text clamps as well: 270 is (270 + 180) / 360 = 1.25 and comes back as
  // 1, although EulerToFloat itself returns 1.25.
  const Case cases[] = {
      {PositionStrToFloat, "-1.00", 0.0f},   {PositionStrToFloat, "2", 1.0f},
      {PositionStrToFloat, " 0.00", 0.5f},   {EulerStrToFloat, "270", 1.0f},
      {EulerStrToFloat, "-90", 0.25f},       {PerCentStrToFloat, "150", 1.0f},
      {PourCentStrToFloat, "150", 1.5f},     {PerCentStrToFloat, " 25 %", 0.25f},
      {ValueStrToFloat, "0.3 units", 0.3f},  {Gain24StrToFloat, "0 dB", 0.8f},
      {Gain24StrToFloat, "-200", 0.0f},      {Gain12StrToFloat, "12", 1.0f},
      {Gain12StrToFloat, "40 dB", 1.0f},     {Gain12StrToFloat, "-96", 0.0f},
      {InterSpeedStrToFloat, "60", 1.0f},    {InterSpeedStrToFloat, "-30", 0.0f},
      {AgitationSpeedStrToFloat, "0", 0.0f}, {AgitationAmplStrToFloat, "100 %", 1.0f},
  };
  for (const auto& c : cases) {
    float value = -7;
    EXPECT_TRUE(c.fromText(c.text, &value)) << c.text;
    EXPECT_NEAR(value, c.expected, 1e-5f) << c.text;
  }
}

TEST(ValueTexts, TextsWithoutAFiniteNumberLeaveTheValueAlone) {
  bool (*const readers[])(const char*, float*) = {
      PositionStrToFloat,       PourCentStrToFloat,      EulerStrToFloat,   InterSpeedStrToFloat,
      AgitationSpeedStrToFloat, AgitationAmplStrToFloat, PerCentStrToFloat, ValueStrToFloat,
      Gain24StrToFloat,         Gain12StrToFloat};
  // The C number parsers accept nan and inf, and 1e999 overflows to infinity, so finding a number
  // is not enough: the parsed value has to be finite too.
  const char* garbage[] = {"abc", "nan", "NaN", "-nan", "inf", "-inf", "1e999", "", " ", "%"};
  for (auto* read : readers) {
    for (const char* text : garbage) {
      float value = 0.375f;
      EXPECT_FALSE(read(text, &value)) << text;
      EXPECT_EQ(value, 0.375f) << text;
    }
  }
}

TEST(ValueTexts, SteppersMoveByTheirStepAndStopAtTheirLimit) {
  struct Case {
    void (*stepper)(char*, bool);
    const char* start;
    bool coarse;
    const char* expected;
  };
  // Both step sizes stop at the end of the range: -92 dB less a coarse step of 6 would be -98 and
  // stays at -96. The infinity text counts as the -96 dB floor, so one coarse step up shows -90. A
  // text with no number comes back unchanged.
  const Case cases[] = {
      {IncPosition, "0.95", true, " 1.00"},
      {DecPosition, "-0.99", false, "-1.00"},
      {IncPosition, "0.5", false, " 0.51"},
      {DecPerCent, "3", true, "  0 %"},
      {IncPerCent, "98 %", true, "100 %"},
      {DecGain24, "-92", true, "-96 dB"},
      {IncGain24, "-\xE2\x88\x9E dB", true, " -90 dB"},
      {DecGain24, "-\xE2\x88\x9E", false, "-96 dB"},
      {IncGain12, "10", true, "12.000000"},
      {DecGain12, "-95", true, "-96.000000"},
      {IncValue, "0.98", true, "1.00"},
      {DecInterSpeed, "0.05 s", false, "0.0 s"},
      {IncAgitationAmpl, "99.5 %", true, "100.0 %"},
      {IncPourCent, "97 %", true, "100 %"},
      {IncPosition, "abc", true, "abc"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(stepped(c.stepper, c.start, c.coarse), c.expected) << c.start;
}

TEST(ValueHelpers, ClipBoundsEveryInputIncludingNonNumbers) {
  EXPECT_EQ(Clip(0, 1, -0.5f), 0.0f);
  EXPECT_EQ(Clip(0, 1, 1.5f), 1.0f);
  EXPECT_EQ(Clip(0, 1, 0.25f), 0.25f);
  // NaN fails every ordered comparison, so plain bound tests would pass it on; the lower limit is
  // expected instead.
  EXPECT_EQ(Clip(0, 1, kNaN), 0.0f);
  EXPECT_EQ(Clip(0, 1, kInf), 1.0f);
  EXPECT_EQ(Clip(0, 1, -kInf), 0.0f);
}

TEST(ValueHelpers, ConvertToFloatMapsTheTwoSentinelsFirst) {
  // These two inputs bypass the range: mapped over -96 to 24 they would both land far above 1.
  EXPECT_EQ(ConvertToFloat(2147483647.0, -96, 24), 1.0);
  EXPECT_EQ(ConvertToFloat(2147483648.0, -96, 24), 0.0);
  EXPECT_DOUBLE_EQ(ConvertToFloat(0, -1, 1), 0.5);
  EXPECT_DOUBLE_EQ(ConvertRange(0.25, 0, 100), 25.0);
}

TEST(ValueHelpers, NormaliseEulerAngleKeepsBothEndsAndNeverLoopsForever) {
  float a = -540, b = 540, c = 180;
  NormaliseEulerAngle(&a, &b, &c);
  EXPECT_EQ(a, -180.0f);
  EXPECT_EQ(b, 180.0f);
  EXPECT_EQ(c, 180.0f);
  // Two turns take -541 to 179. At 1e30 neighbouring floats lie much further apart than 360, so
  // subtracting one turn changes nothing and a loop doing so would not end.
  float d = -541, e = 541, f = 1e30f;
  NormaliseEulerAngle(&d, &e, &f);
  EXPECT_FLOAT_EQ(d, 179.0f);
  EXPECT_FLOAT_EQ(e, -179.0f);
  EXPECT_GE(f, -180.0f);
  EXPECT_LE(f, 180.0f);
  float g = kInf, h = kNaN, i = -kInf;
  NormaliseEulerAngle(&g, &h, &i);
  EXPECT_EQ(g, 0.0f);
  EXPECT_EQ(h, 0.0f);
  EXPECT_EQ(i, 0.0f);
}

TEST(ValueHelpers, SmallHelpersDoWhatTheirNamesSay) {
  EXPECT_TRUE(Compare(1.0f, 1.05f, 0.1f));
  EXPECT_FALSE(Compare(1.0f, 1.1f, 0.1f));
  EXPECT_TRUE(EqualData("abc", "abd", 2));
  EXPECT_FALSE(EqualData("abc", "abd", 3));
  EXPECT_TRUE(EqualData("x", "y", 0));
  for (int i = 0; i < 1000; ++i) {
    const float r = Rand();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
  }
  SetUtilSampleRate(48000);
  EXPECT_EQ(UtilSampleRate(), 48000.0f);
  char text[kValueTextSize];
  mySprintf(text, "%4.2f", 0.5f);
  EXPECT_STREQ(text, "0.50");
}

TEST(ValueUnits, ListItemsStayInsideTheList) {
  EXPECT_EQ(FloatToIndexPopup(1.0f, 32), 31);
  EXPECT_EQ(FloatToIndexPopup(0.49f, 3), 1);
  EXPECT_EQ(FloatToIndexPopup(0.5f, 32), 16);
  EXPECT_EQ(FloatToIndexPopup(1.7f, 32), 31);
  EXPECT_EQ(FloatToIndexPopup(-3.0f, 32), 0);
  // Casting NaN to int is undefined in C++, so it has to be caught before the cast; it yields the
  // first item.
  EXPECT_EQ(FloatToIndexPopup(kNaN, 32), 0);
  EXPECT_EQ(FloatToIndexPopup(0.5f, 1), 0);
  // The way back divides by count - 1, so item 31 of 32 gives 31 / 31 = 1. One item or none leaves
  // no usable divisor and gives 0.
  EXPECT_EQ(IndexPopupToFloat(31, 32), 1.0f);
  EXPECT_EQ(IndexPopupToFloat(0, 1), 0.0f);
  EXPECT_EQ(IndexPopupToFloat(3, 0), 0.0f);
}

TEST(ValueUnits, UnitConversionsMatchTheirFormulas) {
  // The logarithm of 0 is minus infinity, so silence gets a floor of -120 dB. The way back is 0
  // below that floor, but 10^(-120 / 20) = 1e-6 on it.
  EXPECT_EQ(linearToDB(0), -120.0f);
  EXPECT_FLOAT_EQ(linearToDB(0.1f), -20.0f);
  EXPECT_EQ(dBtoLinear(-121), 0.0f);
  EXPECT_FLOAT_EQ(dBtoLinear(-120), 1e-6f);
  EXPECT_FLOAT_EQ(FloatToEuler(0.75f), 90.0f);
  EXPECT_FLOAT_EQ(EulerToFloat(-90.0f), 0.25f);
  EXPECT_FLOAT_EQ(EulerToFloat(270.0f), 1.25f);
  EXPECT_FLOAT_EQ(FloatToPosition(0.5f), 3.14159265f);
  float out = 0;
  FloatToGain24(0.8f, &out);
  EXPECT_FLOAT_EQ(out, 1.0f);
  FloatToGain12(1.0f, &out);
  EXPECT_NEAR(out, std::pow(10.0f, 12.0f / 20.0f), 1e-4f);
  FloatToInterSpeed(1.0f, &out);
  EXPECT_NEAR(out, 1.0f / 3600.0f, 1e-7f);
  FloatToInterSpeed(0.0f, &out);
  EXPECT_TRUE(std::isinf(out));
  FloatToAgitationAmpl(1.0f, &out);
  EXPECT_NEAR(out, 1.0f, 1e-5f);
  FloatToLinear(0.0f, &out);
  EXPECT_EQ(out, 1e-15f);
  EXPECT_NEAR(fLogTofLin(fLinTofLog(0.6f, 4.0f), 4.0f), 0.6f, 1e-5f);
  // Very small inputs collapse to exactly 0, so the round trip above does not hold there.
  EXPECT_EQ(fLinTofLog(0.0005f, 4.0f), 0.0f);
}

TEST(AgitationIds, StateAndGroupSurviveTheEncoding) {
  for (int group = 0; group < 4; ++group) {
    for (bool on : {false, true}) {
      const float v = AgitationIDValueFromStateAndID(on, group);
      // Eight combinations spread evenly over 0 to 1 lie 1 / 7 apart, so 0.07 stays just under the
      // half step of about 0.0714.
      for (float wobble : {-0.07f, 0.0f, 0.07f}) {
        EXPECT_EQ(AgitationIDFromAgitationIDValue(v + wobble), group) << v + wobble;
        EXPECT_EQ(StateFromAgitationIDValue(v + wobble), on) << v + wobble;
      }
    }
  }
  char text[kValueTextSize];
  FloatToAgitationIDStr(5.0f / 7.0f, text, 2);
  EXPECT_STREQ(text, "3on");
  FloatToAgitationIDStr(5.0f / 7.0f, text, 4);
  EXPECT_STREQ(text, "3 on");
  FloatToAgitationIDStr(1.0f / 7.0f, text, 4);
  EXPECT_STREQ(text, "2 off");
  EXPECT_EQ(AgitationIDFromAgitationIDValue(kNaN), 0);
}

}  // namespace
