// The low interface's argument checks: one table of calls and the code each must report, then
// the failure values of getters and the state left after refusals.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "context_test_support.h"
#include "low_handles.h"
#include "tessaro_low.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Stands for a result the call did not touch. It matches none of the codes the tests expect, so a
// call that does not write its result fails the comparison.
constexpr _MOX_Result kUnwritten = 12345;

// Gives each test a fresh binaural mixer with one point source and one first-order ambisonic
// source, an ambisonic mixer, and a reverb that is not yet installed. Both mixers run at 48000 Hz
// with 256 frames and order 2. Tests change these objects freely, since nothing in them carries
// over to the next test.
class LowInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_DEFAULT_SET();
    const std::vector<uint8_t>& image = context_test::DefaultImage();
    hrtf_ = MOX_hrtfCreate(image.data(), image.size(), nullptr);
    ASSERT_NE(hrtf_, nullptr);
    binaural_ = MOX_mixerCreate(2, hrtf_, 48000, true, MOX_OUTPUT_BINAURAL,
                                MOX_AMBISONIC_FORMAT_NONE, 256, 0, nullptr);
    // An ambisonic mixer takes no set, which is why the null here is accepted while the binaural
    // mixer needs hrtf_.
    ambisonic_ = MOX_mixerCreate(2, nullptr, 48000, true, MOX_OUTPUT_AMBISONIC,
                                 MOX_AMBISONIC_FORMAT_ACN_SN3D, 256, 0, nullptr);
    ASSERT_NE(binaural_, nullptr);
    ASSERT_NE(ambisonic_, nullptr);
    point_ = MOX_sourceCreate(binaural_, false, 0, 1.0f, 0.0f, 0.0f, nullptr);
    input_ = MOX_sourceCreateAmbisonic(binaural_, 1, MOX_AMBISONIC_FORMAT_SID_N3D, nullptr);
    reverb_ = MOX_reverbCreate(0, nullptr);
    ASSERT_NE(point_, nullptr);
    ASSERT_NE(input_, nullptr);
  }

  void TearDown() override {
    MOX_mixerDestroy(binaural_);  // also destroys both sources
    MOX_mixerDestroy(ambisonic_);
    MOX_reverbDestroy(reverb_);
    // The set is released last because binaural_ was created over it and hands the same pointer
    // back from MOX_mixerGetHrtf.
    MOX_hrtfDestroy(hrtf_);
  }

  MOX_Hrtf* hrtf_ = nullptr;
  MOX_Mixer* binaural_ = nullptr;
  MOX_Mixer* ambisonic_ = nullptr;
  MOX_Source* point_ = nullptr;
  MOX_Source* input_ = nullptr;
  _MOX_CustomReverb* reverb_ = nullptr;
};

struct Check {
  const char* call;
  _MOX_Result expected;
  std::function<void(_MOX_Result*)> run;
};

// Runs the call and destroys whatever handle it made, so that successful creations leak nothing.
template <typename Handle, typename Destroy>
std::function<void(_MOX_Result*)> Creation(std::function<Handle(_MOX_Result*)> create,
                                           Destroy destroy) {
  // A refused creation passes null on to destroy, which the MOX destroy functions accept. Both
  // callables are captured by value because the row outlives this call.
  return [create, destroy](_MOX_Result* result) { destroy(create(result)); };
}

TEST_F(LowInterfaceTest, EveryCheckReportsItsCode) {
  const std::vector<uint8_t>& image = context_test::DefaultImage();
  // 2048 bytes of one repeated value: present and non-null, so the refusal comes from the content
  // (-5) and not from the pointer (-8).
  const std::vector<uint8_t> garbage(2048, 0x5A);
  const float response[8] = {1.0f};
  float x = 0.0f, y = 0.0f, z = 0.0f;
  // Takes plain ints for output and format so rows can pass numbers outside the enumerations, such
  // as output 2 or format 5; the casts happen at the call. The arguments are copied into the
  // closure, which runs later in the loop when this lambda's parameters are gone. Rows use output
  // 0 for binaural, with format -1 for none, and 1 for ambisonic.
  auto mixer = [](int order, const MOX_Hrtf* set, int rate, int output, int format, int frames,
                  int extra) {
    return Creation<MOX_Mixer*>(
        [=](_MOX_Result* r) {
          return MOX_mixerCreate(order, set, rate, true, static_cast<_MOX_Output>(output),
                                 static_cast<_MOX_Ambisonic_Format>(format), frames, extra, r);
        },
        MOX_mixerDestroy);
  };
  // Sources are made on the fixture's binaural mixer and destroyed again by the row, so the
  // accepted ones do not pile up there.
  auto ambisonic_input = [this](int order, int format) {
    return Creation<MOX_Source*>(
        [=](_MOX_Result* r) {
          return MOX_sourceCreateAmbisonic(binaural_, order,
                                           static_cast<_MOX_Ambisonic_Format>(format), r);
        },
        MOX_sourceDestroy);
  };
  auto point = [](MOX_Mixer* m, bool direct, int order, float px, float py, float pz) {
    return Creation<MOX_Source*>(
        [=](_MOX_Result* r) { return MOX_sourceCreate(m, direct, order, px, py, pz, r); },
        MOX_sourceDestroy);
  };
  // Takes the mixer as a parameter because an equalizer is refused with -2 both for a null mixer
  // and for an ambisonic one.
  auto equalizer = [](const MOX_Mixer* m, int slots, int length, float gain) {
    return Creation<MOX_Equalizer*>(
        [=](_MOX_Result* r) { return MOX_equalizerCreate(m, slots, length, gain, r); },
        MOX_equalizerDestroy);
  };
  const MOX_Hrtf* set = hrtf_;

  // Codes follow what is wrong: -2 mixer, -3 source, -14 reverb, -15 equalizer and -16 set, for a
  // null handle or, with mixers and sources, one of the wrong kind; -4 for an unsupported type,
  // mode or format, -5 for bad content, -7 for a number out of range, -8 for a null data or output
  // pointer. Several limits are tried on both sides: source order 12 passes and 13 fails, frame
  // length 128 passes and 127 fails, gain 10 passes and 10.5 fails. The origin gives -7 at
  // creation but -1 when set later.
  const std::vector<Check> checks = {
      {"hrtfCreate valid", 0,
       Creation<MOX_Hrtf*>(
           [&](_MOX_Result* r) { return MOX_hrtfCreate(image.data(), image.size(), r); },
           MOX_hrtfDestroy)},
      {"hrtfCreate null data", -8,
       Creation<MOX_Hrtf*>([](_MOX_Result* r) { return MOX_hrtfCreate(nullptr, 10, r); },
                           MOX_hrtfDestroy)},
      {"hrtfCreate garbage", -5,
       Creation<MOX_Hrtf*>(
           [&](_MOX_Result* r) { return MOX_hrtfCreate(garbage.data(), garbage.size(), r); },
           MOX_hrtfDestroy)},
      {"hrtfIsHoaSupported null", -16, [](_MOX_Result* r) { MOX_hrtfIsHoaSupported(nullptr, r); }},
      {"hrtfIsBinauralDirectSupported null", -16,
       [](_MOX_Result* r) { MOX_hrtfIsBinauralDirectSupported(nullptr, r); }},

      {"mixerCreate order 0", -7, mixer(0, set, 48000, 0, -1, 256, 0)},
      {"mixerCreate order 13", -7, mixer(13, set, 48000, 0, -1, 256, 0)},
      {"mixerCreate binaural without set", -16, mixer(2, nullptr, 48000, 0, -1, 256, 0)},
      {"mixerCreate ambisonic without set", 0, mixer(2, nullptr, 48000, 1, 0, 256, 0)},
      {"mixerCreate rate 96001", -7, mixer(2, set, 96001, 0, -1, 256, 0)},
      {"mixerCreate rate 22049", -7, mixer(2, nullptr, 22049, 1, 0, 256, 0)},
      {"mixerCreate output 2", -4, mixer(2, set, 48000, 2, -1, 256, 0)},
      {"mixerCreate binaural with a format", -4, mixer(2, set, 48000, 0, 0, 256, 0)},
      {"mixerCreate ambisonic format -1", -4, mixer(2, nullptr, 48000, 1, -1, 256, 0)},
      {"mixerCreate ambisonic format 5", -4, mixer(2, nullptr, 48000, 1, 5, 256, 0)},
      {"mixerCreate FuMa order 4", -4, mixer(4, nullptr, 48000, 1, 4, 256, 0)},
      {"mixerCreate FuMa order 3", 0, mixer(3, nullptr, 48000, 1, 4, 256, 0)},
      {"mixerCreate frame 127", -7, mixer(2, set, 48000, 0, -1, 127, 0)},
      {"mixerCreate frame 65537", -7, mixer(2, set, 48000, 0, -1, 65537, 0)},
      {"mixerCreate extra -1", -7, mixer(2, set, 48000, 0, -1, 256, -1)},
      // The order is checked before the missing set, the set before the rate.
      {"mixerCreate order before set", -7, mixer(0, nullptr, 192000, 0, -1, 256, 0)},
      {"mixerCreate set before rate", -16, mixer(2, nullptr, 192000, 0, -1, 256, 0)},

      {"mixerGetHoaOrder null", -2, [](_MOX_Result* r) { MOX_mixerGetHoaOrder(nullptr, r); }},
      {"mixerGetListenerPosition null", -2,
       [&](_MOX_Result* r) { MOX_mixerGetListenerPosition(nullptr, &x, &y, &z, r); }},
      {"mixerGetListenerPosition null output", -8,
       [&](_MOX_Result* r) { MOX_mixerGetListenerPosition(binaural_, &x, nullptr, &z, r); }},
      {"mixerGetQuaternion null output", -8,
       [&](_MOX_Result* r) { MOX_mixerGetQuaternion(binaural_, &x, &y, &z, nullptr, r); }},
      {"mixerGetEulerAngles null output", -8,
       [&](_MOX_Result* r) { MOX_mixerGetEulerAngles(binaural_, nullptr, &y, &z, r); }},
      {"mixerGetDelay binaural", 0, [&](_MOX_Result* r) { MOX_mixerGetDelay(binaural_, r); }},
      {"mixerGetDelay ambisonic", -2, [&](_MOX_Result* r) { MOX_mixerGetDelay(ambisonic_, r); }},
      {"mixerHasHoaFilters binaural", 0,
       [&](_MOX_Result* r) { MOX_mixerHasHoaFilters(binaural_, r); }},
      {"mixerHasHoaFilters null", -2, [](_MOX_Result* r) { MOX_mixerHasHoaFilters(nullptr, r); }},
      {"mixerHasHoaFilters ambisonic", -2,
       [&](_MOX_Result* r) { MOX_mixerHasHoaFilters(ambisonic_, r); }},
      {"mixerMix null", -2, [](_MOX_Result* r) { MOX_mixerMix(nullptr, r); }},
      {"mixerMute null", -2, [](_MOX_Result* r) { MOX_mixerMute(nullptr, true, r); }},
      {"mixerSetHrtf null set", -16,
       [&](_MOX_Result* r) { MOX_mixerSetHrtf(binaural_, nullptr, r); }},
      {"mixerSetHrtf null mixer", -2, [&](_MOX_Result* r) { MOX_mixerSetHrtf(nullptr, set, r); }},
      {"mixerSetSampleRate 192000", -7,
       [&](_MOX_Result* r) { MOX_mixerSetSampleRate(ambisonic_, 192000, r); }},
      {"mixerSetSampleRate 22050", 0,
       [&](_MOX_Result* r) { MOX_mixerSetSampleRate(ambisonic_, 22050, r); }},
      {"mixerSetSampleRate 48000", 0,
       [&](_MOX_Result* r) { MOX_mixerSetSampleRate(ambisonic_, 48000, r); }},
      {"mixerSetFrameLength 127", -7,
       [&](_MOX_Result* r) { MOX_mixerSetFrameLength(binaural_, 127, r); }},
      {"mixerSetFrameLength 65537", -7,
       [&](_MOX_Result* r) { MOX_mixerSetFrameLength(binaural_, 65537, r); }},
      {"mixerSetFrameLength 128", 0,
       [&](_MOX_Result* r) { MOX_mixerSetFrameLength(binaural_, 128, r); }},
      {"mixerSetOutputGain 10", 0,
       [&](_MOX_Result* r) { MOX_mixerSetOutputGain(binaural_, 10.0f, r); }},
      {"mixerSetOutputGain 10.5", -7,
       [&](_MOX_Result* r) { MOX_mixerSetOutputGain(binaural_, 10.5f, r); }},
      {"mixerSetOutputGain NaN", -7,
       [&](_MOX_Result* r) { MOX_mixerSetOutputGain(binaural_, kNaN, r); }},
      {"mixerSetQuaternion identity", 0,
       [&](_MOX_Result* r) { MOX_mixerSetQuaternion(binaural_, 0, 0, 0, 1, r); }},
      {"mixerSetQuaternion short", -7,
       [&](_MOX_Result* r) { MOX_mixerSetQuaternion(binaural_, 0, 0, 0, 0.99f, r); }},
      {"mixerSetQuaternion NaN", -7,
       [&](_MOX_Result* r) { MOX_mixerSetQuaternion(binaural_, kNaN, 0, 0, 1, r); }},
      {"mixerSetQuaternion infinite", -7,
       [&](_MOX_Result* r) { MOX_mixerSetQuaternion(binaural_, 0, 0, 0, kInfinity, r); }},
      {"mixerSetEulerAngles finite", 0,
       [&](_MOX_Result* r) { MOX_mixerSetEulerAngles(binaural_, 0.1f, 0, 0, r); }},
      {"mixerSetEulerAngles NaN", -7,
       [&](_MOX_Result* r) { MOX_mixerSetEulerAngles(binaural_, 0, kNaN, 0, r); }},
      {"mixerSetEulerAngles infinite", -7,
       [&](_MOX_Result* r) { MOX_mixerSetEulerAngles(binaural_, 0, 0, -kInfinity, r); }},
      {"mixerSetEulerAngles null", -2,
       [](_MOX_Result* r) { MOX_mixerSetEulerAngles(nullptr, 0, 0, 0, r); }},
      {"mixerSetListenerPosition NaN", -7,
       [&](_MOX_Result* r) { MOX_mixerSetListenerPosition(binaural_, 0, kNaN, 0, r); }},
      {"mixerSetListenerPosition infinite", -7,
       [&](_MOX_Result* r) { MOX_mixerSetListenerPosition(binaural_, kInfinity, 0, 0, r); }},
      {"mixerSetListenerPosition null", -2,
       [](_MOX_Result* r) { MOX_mixerSetListenerPosition(nullptr, kNaN, 0, 0, r); }},
      {"mixerSetHoaOrder 13", -7, [&](_MOX_Result* r) { MOX_mixerSetHoaOrder(binaural_, 13, r); }},
      {"mixerSetHoaOrder 0", -7, [&](_MOX_Result* r) { MOX_mixerSetHoaOrder(binaural_, 0, r); }},

      {"reverbCreate 2", 0,
       Creation<_MOX_CustomReverb*>([](_MOX_Result* r) { return MOX_reverbCreate(2, r); },
                                    MOX_reverbDestroy)},
      {"reverbCreate 3", -4,
       Creation<_MOX_CustomReverb*>([](_MOX_Result* r) { return MOX_reverbCreate(3, r); },
                                    MOX_reverbDestroy)},
      {"reverbGetInitValue null", -14, [](_MOX_Result* r) { MOX_reverbGetInitValue(nullptr, r); }},
      {"reverbGetRoomDimensions null output", -8,
       [&](_MOX_Result* r) { MOX_reverbGetRoomDimensions(reverb_, &x, &y, nullptr, r); }},
      {"reverbSetRoomDimensions negative", -7,
       [&](_MOX_Result* r) { MOX_reverbSetRoomDimensions(reverb_, 1, -1, 1, r); }},
      {"reverbSetRoomDimensions NaN", -7,
       [&](_MOX_Result* r) { MOX_reverbSetRoomDimensions(reverb_, 1, 1, kNaN, r); }},
      {"reverbSetRoomDimensions zero", 0,
       [&](_MOX_Result* r) { MOX_reverbSetRoomDimensions(reverb_, 0, 0, 0, r); }},
      {"reverbSetReflectionCoefficient 1.1", -7,
       [&](_MOX_Result* r) { MOX_reverbSetReflectionCoefficient(reverb_, 1.1f, r); }},
      {"reverbSetIntensity NaN", -7,
       [&](_MOX_Result* r) { MOX_reverbSetIntensity(reverb_, kNaN, r); }},
      {"reverbSetReflectionType 2", -4,
       [&](_MOX_Result* r) { MOX_reverbSetReflectionType(reverb_, 2, r); }},
      {"reverbSetReflectionCount 0", -7,
       [&](_MOX_Result* r) { MOX_reverbSetReflectionCount(reverb_, 0, r); }},
      {"reverbSetReflectionHoaOrder 0", -7,
       [&](_MOX_Result* r) { MOX_reverbSetReflectionHoaOrder(reverb_, 0, r); }},
      {"reverbSetIntensity null", -14,
       [](_MOX_Result* r) { MOX_reverbSetIntensity(nullptr, 0.5f, r); }},

      {"equalizerCreate null mixer", -2, equalizer(nullptr, 1, 8, 1.0f)},
      {"equalizerCreate ambisonic mixer", -2, equalizer(ambisonic_, 1, 8, 1.0f)},
      {"equalizerCreate NaN gain", -7, equalizer(binaural_, 1, 8, kNaN)},
      {"equalizerCreate no slot", -7, equalizer(binaural_, 0, 8, 1.0f)},
      {"equalizerCreate negative length", -7, equalizer(binaural_, 1, -1, 1.0f)},
      {"equalizerIsEnabled null", -15, [](_MOX_Result* r) { MOX_equalizerIsEnabled(nullptr, r); }},
      {"equalizerAdd null", -15,
       [&](_MOX_Result* r) { MOX_equalizerAdd(nullptr, 48000, response, 8, r); }},

      {"sourceCreate null mixer", -2, point(nullptr, false, 0, 1, 0, 0)},
      {"sourceCreate order 13", -7, point(binaural_, false, 13, 1, 0, 0)},
      {"sourceCreate order 12", 0, point(binaural_, false, 12, 1, 0, 0)},
      {"sourceCreate at the origin", -7, point(binaural_, false, 0, 0, 0, 0)},
      {"sourceCreate NaN position", -7, point(binaural_, false, 0, kNaN, 0, 0)},
      {"sourceCreate infinite position", -7, point(binaural_, true, 0, 1, -kInfinity, 0)},
      {"sourceCreateAmbisonic order 0", -7, ambisonic_input(0, 2)},
      {"sourceCreateAmbisonic format 5", -4, ambisonic_input(1, 5)},
      {"sourceCreateAmbisonic negative format", -4, ambisonic_input(1, -3)},
      {"sourceCreateAmbisonic FuMa order 3", 0, ambisonic_input(3, 4)},
      {"sourceCreateAmbisonic FuMa order 4", -4, ambisonic_input(4, 4)},
      {"sourceIsAmbisonic null", -3, [](_MOX_Result* r) { MOX_sourceIsAmbisonic(nullptr, r); }},
      {"sourceGetPosition null output", -8,
       [&](_MOX_Result* r) { MOX_sourceGetPosition(point_, nullptr, &y, &z, r); }},
      {"sourceGetPosition ambisonic", -3,
       [&](_MOX_Result* r) { MOX_sourceGetPosition(input_, &x, &y, &z, r); }},
      {"sourceSetPosition ambisonic", -3,
       [&](_MOX_Result* r) { MOX_sourceSetPosition(input_, 1, 0, 0, r); }},
      {"sourceSetPosition origin", -1,
       [&](_MOX_Result* r) { MOX_sourceSetPosition(point_, 0, 0, 0, r); }},
      {"sourceSetPosition NaN", -7,
       [&](_MOX_Result* r) { MOX_sourceSetPosition(point_, 1, 0, kNaN, r); }},
      {"sourceSetPosition infinite", -7,
       [&](_MOX_Result* r) { MOX_sourceSetPosition(point_, kInfinity, 0, 0, r); }},
      {"sourceSetPosition NaN on an ambisonic source", -3,
       [&](_MOX_Result* r) { MOX_sourceSetPosition(input_, kNaN, 0, 0, r); }},
      {"sourceSetGain 0", 0, [&](_MOX_Result* r) { MOX_sourceSetGain(point_, 0.0f, r); }},
      {"sourceSetGain 10", 0, [&](_MOX_Result* r) { MOX_sourceSetGain(point_, 10.0f, r); }},
      {"sourceSetGain 10.5", -7, [&](_MOX_Result* r) { MOX_sourceSetGain(point_, 10.5f, r); }},
      {"sourceSetGain NaN", -7, [&](_MOX_Result* r) { MOX_sourceSetGain(point_, kNaN, r); }},
      {"sourceSetAttenuationMode 3", -4,
       [&](_MOX_Result* r) { MOX_sourceSetAttenuationMode(point_, 3, r); }},
      {"sourceSetAttenuationMinDistance -1", -7,
       [&](_MOX_Result* r) { MOX_sourceSetAttenuationMinDistance(point_, -1.0f, r); }},
      {"sourceSetAttenuationMaxDistance NaN", -7,
       [&](_MOX_Result* r) { MOX_sourceSetAttenuationMaxDistance(point_, kNaN, r); }},
      {"sourceMute null", -3, [](_MOX_Result* r) { MOX_sourceMute(nullptr, true, r); }},
  };
  // Rows run in table order on shared fixture objects, so an accepted setter stays in force for
  // later rows: ambisonic_ is taken to 22050 Hz and back to 48000, while binaural_ keeps 128
  // frames from its row on. A row added in between sees that state. Handle checks come before
  // value checks: a NaN position gives -3 on an ambisonic source and -2 on a null mixer, not -7.
  for (const Check& check : checks) {
    SCOPED_TRACE(check.call);
    _MOX_Result result = kUnwritten;
    check.run(&result);
    EXPECT_EQ(result, check.expected);
  }
}

// A getter that fails still has to return something, mostly a value outside its normal answers: -1
// for orders, NaN for gains, null for frames. The equalizer switch can only return false, which is
// also a normal answer, so there the result code is what tells a failure from a disabled
// equalizer.
TEST_F(LowInterfaceTest, FailedGettersReturnTheirFailureValues) {
  _MOX_Result result = kUnwritten;
  EXPECT_EQ(MOX_mixerGetAmbisonicFormat(nullptr, &result), MOX_AMBISONIC_FORMAT_NONE);
  EXPECT_EQ(result, -2);
  EXPECT_TRUE(std::isnan(MOX_mixerGetOutputGain(nullptr, &result)));
  EXPECT_EQ(MOX_mixerGetOutputFrame(nullptr, &result), nullptr);
  EXPECT_EQ(MOX_mixerGetHoaOrder(nullptr, &result), -1);
  EXPECT_EQ(MOX_mixerGetFrameLength(nullptr, &result), 0);
  EXPECT_EQ(MOX_mixerGetDelay(ambisonic_, &result), 0);
  EXPECT_EQ(MOX_sourceGetHoaOrder(nullptr, &result), -1);
  EXPECT_EQ(result, -3);
  EXPECT_EQ(MOX_sourceGetAmbisonicFormat(nullptr, &result), MOX_AMBISONIC_FORMAT_NONE);
  EXPECT_EQ(MOX_sourceGetAttenuationMode(nullptr, &result), -1);
  EXPECT_TRUE(std::isnan(MOX_sourceGetGain(nullptr, &result)));
  EXPECT_EQ(MOX_sourceGetFrame(nullptr, &result), nullptr);
  EXPECT_EQ(MOX_reverbGetInitValue(nullptr, &result), -1);
  EXPECT_EQ(result, -14);
  EXPECT_EQ(MOX_reverbGetReflectionHoaOrder(nullptr, &result), -1);
  EXPECT_TRUE(std::isnan(MOX_reverbGetIntensity(nullptr, &result)));
  EXPECT_FALSE(MOX_equalizerIsEnabled(nullptr, &result));
  EXPECT_EQ(result, -15);
}

// Each step sets an accepted value and then a refused one, or starts from a known default, and
// reads the value back. Null result pointers are passed throughout, so the refusals also run
// without anywhere to report.
TEST_F(LowInterfaceTest, RefusalsLeaveTheObjectsAsTheyWere) {
  MOX_sourceSetPosition(point_, 0.0f, 2.0f, 0.0f, nullptr);
  MOX_sourceSetPosition(point_, 0.0f, 0.0f, 0.0f, nullptr);
  const context_test::Point at = context_test::RendererPosition(point_);
  EXPECT_EQ(at.y, 2.0f);

  MOX_sourceSetGain(point_, 0.25f, nullptr);
  MOX_sourceSetGain(point_, 11.0f, nullptr);
  EXPECT_EQ(MOX_sourceGetGain(point_, nullptr), 0.25f);

  MOX_mixerSetSampleRate(binaural_, 192000, nullptr);
  EXPECT_EQ(MOX_mixerGetSampleRate(binaural_, nullptr), 48000);

  MOX_reverbSetIntensity(reverb_, 2.0f, nullptr);
  // 0.04 is the intensity preset 0 starts with; 2.0 was refused and left it alone.
  EXPECT_EQ(MOX_reverbGetIntensity(reverb_, nullptr), 0.04f);
}

// A refused non-finite place or orientation must leave the renderer where it was: the next
// frame is the same finite frame a renderer that never saw the call produces.
TEST_F(LowInterfaceTest, NonFinitePlacesAndOrientationsLeaveTheFrameFinite) {
  // The twin gets the same arguments and, below, the same pose and input as binaural_, but none of
  // the bad calls. A trace those calls leave in the sound shows up as a difference between the two
  // output frames.
  MOX_Mixer* twin = MOX_mixerCreate(2, hrtf_, 48000, true, MOX_OUTPUT_BINAURAL,
                                    MOX_AMBISONIC_FORMAT_NONE, 256, 0, nullptr);
  ASSERT_NE(twin, nullptr);
  MOX_Source* twin_point = MOX_sourceCreate(twin, false, 0, 1.0f, 0.0f, 0.0f, nullptr);
  MOX_Source* twin_input =
      MOX_sourceCreateAmbisonic(twin, 1, MOX_AMBISONIC_FORMAT_SID_N3D, nullptr);
  ASSERT_NE(twin_point, nullptr);
  ASSERT_NE(twin_input, nullptr);
  // A pose other than all zeros, so a refusal that reset the state instead of keeping it would be
  // noticed.
  for (MOX_Mixer* mixer : {binaural_, twin}) {
    MOX_mixerSetListenerPosition(mixer, 0.5f, 0.25f, 0.0f, nullptr);
    MOX_mixerSetEulerAngles(mixer, 0.3f, 0.0f, 0.0f, nullptr);
  }
  // The bad value sits in a different component from call to call, with finite numbers around it.
  // Those finite numbers differ from the stored pose, so a partly applied call would show as well:
  // the listener's y would read 0.0 in place of 0.25.
  for (float bad : {kNaN, kInfinity, -kInfinity}) {
    MOX_mixerSetListenerPosition(binaural_, bad, 0.0f, 0.0f, nullptr);
    MOX_mixerSetEulerAngles(binaural_, 0.0f, 0.0f, bad, nullptr);
    MOX_mixerSetQuaternion(binaural_, 0.0f, bad, 0.0f, 1.0f, nullptr);
    MOX_sourceSetPosition(point_, 0.0f, bad, 0.0f, nullptr);
  }
  float x = 0, y = 0, z = 0;
  MOX_mixerGetListenerPosition(binaural_, &x, &y, &z, nullptr);
  EXPECT_EQ(x, 0.5f);
  EXPECT_EQ(y, 0.25f);
  MOX_mixerGetEulerAngles(binaural_, &x, &y, &z, nullptr);
  EXPECT_EQ(x, 0.3f);
  EXPECT_EQ(z, 0.0f);
  MOX_sourceGetPosition(point_, &x, &y, &z, nullptr);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, 0.0f);

  for (MOX_Source* source : {point_, twin_point}) {
    float* frame = MOX_sourceGetFrame(source, nullptr);
    // Gives both point sources the same nonzero signal, which the energy check at the end depends
    // on.
    for (int i = 0; i < 256; ++i) frame[i] = std::sin(0.05f * i);
  }
  for (MOX_Source* source : {input_, twin_input}) {
    float* frame = MOX_sourceGetFrame(source, nullptr);
    // A first-order source has (1 + 1)^2 = 4 channels, so its frame holds 4 * 256 = 1024 samples.
    // Silence here leaves the output to the point source.
    for (int i = 0; i < 4 * 256; ++i) frame[i] = 0.0f;
  }
  // Several blocks, because a bad value could sit in state carried from one block to the next and
  // surface after the first.
  for (int block = 0; block < 3; ++block) {
    MOX_mixerMix(binaural_, nullptr);
    MOX_mixerMix(twin, nullptr);
  }
  const float* frame = MOX_mixerGetOutputFrame(binaural_, nullptr);
  const float* expected = MOX_mixerGetOutputFrame(twin, nullptr);
  double energy = 0.0;
  for (int i = 0; i < 2 * 256; ++i) {
    // NaN equals nothing, itself included, so finiteness is asserted before the comparison and the
    // loop stops at the first bad sample.
    ASSERT_TRUE(std::isfinite(frame[i])) << i;
    // Exact equality is intended: both mixers do the same arithmetic on the same input, so no
    // tolerance is needed.
    EXPECT_EQ(frame[i], expected[i]) << i;
    energy += frame[i] * frame[i];
  }
  // Two silent frames would also match, so some energy is required.
  EXPECT_GT(energy, 0.0);
  MOX_mixerDestroy(twin);
}

// The default set has no filters at 24000 Hz: the mixer is made and silent, and says so.
TEST_F(LowInterfaceTest, MissingHoaFiltersAreVisible) {
  EXPECT_TRUE(MOX_mixerHasHoaFilters(binaural_, nullptr));
  _MOX_Result result = kUnwritten;
  // Same arguments as binaural_ except the rate: 24000 lies in the accepted range, so the lack of
  // filters is no creation error.
  MOX_Mixer* mixer = MOX_mixerCreate(2, hrtf_, 24000, true, MOX_OUTPUT_BINAURAL,
                                     MOX_AMBISONIC_FORMAT_NONE, 256, 0, &result);
  ASSERT_EQ(result, 0);
  ASSERT_NE(mixer, nullptr);
  result = kUnwritten;
  // False with result 0 is an answer, while a false for ambisonic_, as below, comes with -2 and is
  // a refusal. A caller has to look at both values.
  EXPECT_FALSE(MOX_mixerHasHoaFilters(mixer, &result));
  EXPECT_EQ(result, 0);
  // Moving to a rate the set covers brings the filters in without making a new mixer.
  MOX_mixerSetSampleRate(mixer, 48000, &result);
  ASSERT_EQ(result, 0);
  EXPECT_TRUE(MOX_mixerHasHoaFilters(mixer, nullptr));
  EXPECT_FALSE(MOX_mixerHasHoaFilters(ambisonic_, nullptr));
  MOX_mixerDestroy(mixer);
}

// Even the largest int must be accepted as a count, stored unchanged and survive a mix. Type and
// order are set first, so the reflection settings are no longer the type 0 and order 0 that a new
// reverb starts with.
TEST_F(LowInterfaceTest, AnyReflectionCountIsInstalled) {
  _MOX_Result result = kUnwritten;
  MOX_reverbSetReflectionType(reverb_, 1, nullptr);
  MOX_reverbSetReflectionHoaOrder(reverb_, 2, nullptr);
  MOX_reverbSetReflectionCount(reverb_, INT_MAX, &result);
  ASSERT_EQ(result, 0);
  MOX_mixerSetReverb(binaural_, reverb_, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(MOX_reverbGetReflectionCount(reverb_, nullptr), INT_MAX);
  float* frame = MOX_sourceGetFrame(point_, nullptr);
  // Impulses at 0, 32 and so on up to 224, eight in the block, give the reverb something to work
  // on.
  for (int i = 0; i < 256; ++i) frame[i] = (i % 32 == 0) ? 1.0f : 0.0f;
  MOX_mixerMix(binaural_, &result);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(std::isfinite(MOX_mixerGetOutputFrame(binaural_, nullptr)[0]));
  MOX_mixerSetReverb(binaural_, nullptr, nullptr);
}

TEST_F(LowInterfaceTest, ListenerMustStayInsideAnInstalledRoom) {
  // Positions are measured from the middle of the room, so a width of 4 puts the walls at x = -2
  // and x = 2.
  MOX_reverbSetRoomDimensions(reverb_, 4.0f, 2.0f, 2.0f, nullptr);
  _MOX_Result result = kUnwritten;
  MOX_mixerSetReverb(binaural_, reverb_, &result);
  ASSERT_EQ(result, 0);
  MOX_mixerSetListenerPosition(binaural_, 1.9f, 0.0f, 0.0f, &result);
  EXPECT_EQ(result, 0);
  // Exactly on the wall, 4 / 2 = 2.0, already counts as outside.
  MOX_mixerSetListenerPosition(binaural_, 2.0f, 0.0f, 0.0f, &result);
  EXPECT_EQ(result, -7);
  EXPECT_EQ(context_test::RendererListenerPosition(binaural_).x, 1.9f);
  MOX_mixerSetReverb(binaural_, nullptr, &result);
  // With no reverb installed there is no room to stay inside, so a position far beyond the old
  // walls is accepted.
  MOX_mixerSetListenerPosition(binaural_, 50.0f, 0.0f, 0.0f, &result);
  EXPECT_EQ(result, 0);
}

// The first half checks what each preset starts with; the second follows the change flags on one
// record. An accepted setter raises the flag of the group it touches, with the reflection type as
// the exception.
TEST(ReverbRecord, PresetsAndChangeFlags) {
  struct Preset {
    uint32_t type;
    float width, length, height, coefficient, intensity;
  };
  const Preset presets[] = {
      {0, 20, 12, 4, 0.6f, 0.04f}, {1, 20, 12, 4, 0.65f, 0.1f}, {2, 8, 6, 2.5f, 0.65f, 0.12f}};
  for (const Preset& preset : presets) {
    SCOPED_TRACE(preset.type);
    _MOX_CustomReverb* reverb = MOX_reverbCreate(preset.type, nullptr);
    ASSERT_NE(reverb, nullptr);
    EXPECT_EQ(MOX_reverbGetInitValue(reverb, nullptr), static_cast<int32_t>(preset.type));
    float w = 0, l = 0, h = 0;
    MOX_reverbGetRoomDimensions(reverb, &w, &l, &h, nullptr);
    EXPECT_EQ(w, preset.width);
    EXPECT_EQ(l, preset.length);
    EXPECT_EQ(h, preset.height);
    EXPECT_EQ(MOX_reverbGetReflectionCoefficient(reverb, nullptr), preset.coefficient);
    EXPECT_EQ(MOX_reverbGetIntensity(reverb, nullptr), preset.intensity);
    // Reflection settings do not depend on the preset: type 0, 4 reflections and order 0 in all
    // three.
    EXPECT_EQ(MOX_reverbGetReflectionType(reverb, nullptr), 0u);
    EXPECT_EQ(MOX_reverbGetReflectionCount(reverb, nullptr), 4);
    EXPECT_EQ(MOX_reverbGetReflectionHoaOrder(reverb, nullptr), 0);
    // A new record starts with these four flags up, so its first reader takes all four groups as
    // changed.
    EXPECT_TRUE(reverb->dimensionsChanged && reverb->coefficientChanged &&
                reverb->intensityChanged && reverb->reflectionSettingsChanged);
    MOX_reverbDestroy(reverb);
  }

  _MOX_CustomReverb* reverb = MOX_reverbCreate(0, nullptr);
  // Lowered by hand so that each flag seen below was raised by a setter.
  reverb->dimensionsChanged = reverb->coefficientChanged = reverb->intensityChanged =
      reverb->reflectionSettingsChanged = false;
  // Changing the type from 0 to 1 raises no flag, not even the one for reflection settings.
  MOX_reverbSetReflectionType(reverb, 1, nullptr);
  EXPECT_FALSE(reverb->dimensionsChanged || reverb->coefficientChanged ||
               reverb->intensityChanged || reverb->reflectionSettingsChanged);
  // A count of 0 is refused, and a refused setter raises nothing.
  MOX_reverbSetReflectionCount(reverb, 0, nullptr);
  EXPECT_FALSE(reverb->reflectionSettingsChanged);
  MOX_reverbSetReflectionHoaOrder(reverb, 2, nullptr);
  EXPECT_TRUE(reverb->reflectionSettingsChanged);
  MOX_reverbSetIntensity(reverb, 0.5f, nullptr);
  EXPECT_TRUE(reverb->intensityChanged);
  MOX_reverbSetRoomDimensions(reverb, 3, 3, 3, nullptr);
  EXPECT_TRUE(reverb->dimensionsChanged);
  MOX_reverbSetReflectionCoefficient(reverb, 0.0f, nullptr);
  EXPECT_TRUE(reverb->coefficientChanged);
  MOX_reverbDestroy(reverb);
}

// Stored and effective distances are kept apart. The maximum setter accepts 2 although the minimum
// is 5, and both getters return what was stored; the attenuation law resolves the conflict by
// using the larger of the two, max(5, 2) = 5, as its far end.
TEST_F(LowInterfaceTest, MaximumBelowMinimumActsAsTheMinimum) {
  MOX_sourceSetAttenuationMinDistance(point_, 5.0f, nullptr);
  MOX_sourceSetAttenuationMaxDistance(point_, 2.0f, nullptr);
  EXPECT_EQ(MOX_sourceGetAttenuationMinDistance(point_, nullptr), 5.0f);
  EXPECT_EQ(MOX_sourceGetAttenuationMaxDistance(point_, nullptr), 2.0f);
  tessaro::Attenuation& law = Unwrap(point_)->GetAttenuation();
  EXPECT_EQ(law.EffectiveMinimumDistance(), 5.0f);
  EXPECT_EQ(law.EffectiveMaximumDistance(), 5.0f);
  MOX_sourceSetAttenuationMode(point_, 2, nullptr);
  EXPECT_EQ(MOX_sourceGetAttenuationMode(point_, nullptr), 2);
}

// 3D and the limiter are switched off and then on, so a getter with a fixed answer fails one of
// the two checks.
TEST_F(LowInterfaceTest, SwitchesReachTheRenderer) {
  MOX_mixerEnable3D(binaural_, false, nullptr);
  EXPECT_FALSE(MOX_mixerIs3DEnabled(binaural_, nullptr));
  MOX_mixerEnable3D(binaural_, true, nullptr);
  EXPECT_TRUE(MOX_mixerIs3DEnabled(binaural_, nullptr));
  MOX_mixerSetAttenuation(binaural_, false, nullptr);
  EXPECT_FALSE(MOX_mixerIsAttenuating(binaural_, nullptr));
  MOX_mixerEnableLimitor(binaural_, false, nullptr);
  EXPECT_FALSE(MOX_mixerIsLimitorEnabled(binaural_, nullptr));
  MOX_mixerEnableLimitor(binaural_, true, nullptr);
  EXPECT_TRUE(MOX_mixerIsLimitorEnabled(binaural_, nullptr));
  MOX_mixerMute(binaural_, true, nullptr);
  EXPECT_TRUE(MOX_mixerIsMuted(binaural_, nullptr));
  // Three different angles, so that swapped components would show in b. Exact equality means the
  // angles come back as given, not rebuilt from a rotation with rounding.
  MOX_mixerSetEulerAngles(binaural_, 0.1f, 0.2f, 0.3f, nullptr);
  float a = 0, b = 0, c = 0;
  MOX_mixerGetEulerAngles(binaural_, &a, &b, &c, nullptr);
  EXPECT_EQ(b, 0.2f);
  EXPECT_EQ(MOX_mixerGetOutputType(ambisonic_, nullptr), MOX_OUTPUT_AMBISONIC);
  EXPECT_EQ(MOX_mixerGetAmbisonicFormat(ambisonic_, nullptr), MOX_AMBISONIC_FORMAT_ACN_SN3D);
  EXPECT_EQ(MOX_mixerGetAmbisonicFormat(binaural_, nullptr), MOX_AMBISONIC_FORMAT_NONE);
  EXPECT_NE(MOX_mixerGetOutputFrame(binaural_, nullptr), nullptr);
}

TEST_F(LowInterfaceTest, EqualizerResponsesMustFitTheFft) {
  _MOX_Result result = kUnwritten;
  // Two slots are enough for the two accepted responses below, at 48000 and 44100 Hz; the one at
  // 32000 Hz would need a third.
  MOX_Equalizer* equalizer = MOX_equalizerCreate(binaural_, 2, 64, 1.0f, &result);
  ASSERT_EQ(result, 0);
  ASSERT_NE(equalizer, nullptr);
  // Takes the size from the mixer so the test follows whatever order the engine uses. If the order
  // were 9, the size would be 1 << 9 = 512 and a response of 512 / 2 + 1 = 257 samples would be
  // refused.
  const int fft_size = 1 << Unwrap(binaural_)->FftOrder();
  // Allocated at the full FFT size, so the oversized length passed below still lies within the
  // buffer.
  std::vector<float> response(fft_size, 0.0f);
  response[0] = 1.0f;
  MOX_equalizerAdd(equalizer, 48000, response.data(), fft_size / 2 + 1, &result);
  EXPECT_EQ(result, -7);
  MOX_equalizerAdd(equalizer, 0, response.data(), 16, &result);
  EXPECT_EQ(result, -7);
  // The two refusals above must not have used up a slot, or the 44100 Hz response would find none
  // left.
  MOX_equalizerAdd(equalizer, 48000, response.data(), 16, &result);
  EXPECT_EQ(result, 0);
  MOX_equalizerAdd(equalizer, 44100, response.data(), 16, &result);
  EXPECT_EQ(result, 0);
  MOX_equalizerAdd(equalizer, 32000, response.data(), 16, &result);
  EXPECT_EQ(result, -1);  // both slots taken
  MOX_equalizerEnable(equalizer, true, &result);
  EXPECT_TRUE(MOX_equalizerIsEnabled(equalizer, nullptr));
  MOX_equalizerDestroy(equalizer);
}

TEST_F(LowInterfaceTest, HrtfQueriesAndSourceKinds) {
  EXPECT_TRUE(MOX_hrtfIsHoaSupported(hrtf_, nullptr));
  EXPECT_EQ(MOX_mixerGetHrtf(binaural_, nullptr), hrtf_);
  EXPECT_TRUE(MOX_sourceIsAmbisonic(input_, nullptr));
  EXPECT_EQ(MOX_sourceGetHoaOrder(input_, nullptr), 1);
  EXPECT_EQ(MOX_sourceGetAmbisonicFormat(input_, nullptr), MOX_AMBISONIC_FORMAT_SID_N3D);
  EXPECT_FALSE(MOX_sourceIsAmbisonic(point_, nullptr));
  // 0 is the order point_ was created with and differs from the failure value -1.
  EXPECT_EQ(MOX_sourceGetHoaOrder(point_, nullptr), 0);
  // A binaural mixer reports a real delay, so 0, which a failed call returns, is not accepted
  // here.
  EXPECT_GT(MOX_mixerGetDelay(binaural_, nullptr), 0);
}

}  // namespace
