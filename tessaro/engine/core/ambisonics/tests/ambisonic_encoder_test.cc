/*
 * Checks the encoder by feeding it a constant 1, so that every output sample equals the gain
 * applied at that moment. The fixture builds an encoder of order 3, the tests add sources and
 * encode, and the expected gains come from Harmonics, which calls the harmonic functions directly.
 * Many tests first encode 128 frames and discard them, because a source's gains ramp over its
 * first 100 samples and would blur a check of the final values.
 */
#include "ambisonics/ambisonic_encoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tessaro {

namespace {

constexpr float kTolerance = 1e-5f;

// A stream of `channels` buffers of `frames` samples, pre-filled with a marker value.
struct Stream {
  // The fill value shows which samples an encode call left alone or added to.
  Stream(int channels, int frames, float fill = 42.0f)
      : data(channels, std::vector<float>(frames, fill)) {
    // Pointers are taken once data has its final size. Moving a Stream keeps them valid, as the
    // inner buffers move along; a copy would still point into the original.
    for (auto& c : data) pointers.push_back(c.data());
  }
  std::vector<std::vector<float>> data;
  std::vector<float*> pointers;
};

class EncoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before any harmonics are evaluated, in the encoder as well as in Harmonics.
    InitEncode();
    Make(3, true);
  }
  void TearDown() override { AmbisonicEncoder::Destroy(encoder); }

  void Make(int order, bool attenuation) {
    // On the first call encoder is still null, so this relies on Destroy accepting null; later
    // calls replace the fixture's encoder.
    AmbisonicEncoder::Destroy(encoder);
    const AmbisonicFormat format(48000, 340, order, order, AmbisonicFormat::kSidN3D);
    ASSERT_EQ(AmbisonicEncoder::Create(encoder, format, 256, attenuation), 0);
    // Order 3 in both directions gives 16 channels, order 2 gives 9.
    channels = format.GetChannelCount();
  }

  std::vector<float> Harmonics(float azimuth, float elevation) const {
    std::vector<float> h(channels);
    getambicomponents_azimelev(h.data(), encoder->GetFormat().GetHorizontalOrder(),
                               encoder->GetFormat().GetVerticalOrder(), azimuth, elevation,
                               kEncodingN3D);
    return h;
  }

  // Encodes a constant input of 1, so each stream channel shows its gain sample by sample.
  Stream EncodeOnes(ElementarySourceDescription* d, int order, int frames, bool add = false) {
    Stream stream(channels, frames);
    const std::vector<float> ones(frames, 1.0f);
    if (add) {
      encoder->EncodeIndividualAdd(d, ones.data(), stream.pointers.data(), order, 0, frames);
    } else {
      encoder->EncodeIndividual(d, ones.data(), stream.pointers.data(), order, 0, frames);
    }
    return stream;
  }

  AmbisonicEncoder* encoder = nullptr;
  // Sources receive a pointer to this object, so it has to outlive them; TearDown destroys the
  // encoder while the fixture's members still exist.
  Attenuation law;
  int channels = 0;
};

TEST_F(EncoderTest, NewSourceGlidesFromUnityToItsHarmonicsOverOneHundredSamples) {
  ElementarySourceDescription* d = nullptr;
  ASSERT_EQ(encoder->NewSource(d, 0.8f, 0.3f, 1.0f, &law), 0);
  const std::vector<float> h = Harmonics(0.8f, 0.3f);
  const Stream s = EncodeOnes(d, 3, 160);
  for (int c = 0; c < channels; ++c) {
    for (int k = 0; k < 160; ++k) {
      // The first sample is already one step along, and sample 99 reaches the target. For h =
      // 1.732, sample 49 gives 1 + 0.732 * 0.5 = 1.366.
      const float expected = k < 100 ? 1.0f + (h[c] - 1.0f) * (k + 1) / 100.0f : h[c];
      ASSERT_NEAR(s.data[c][k], expected, kTolerance) << "channel " << c << " sample " << k;
    }
  }
  // A second call starts at the final gains, which shows that the ramp does not restart with each
  // call.
  const Stream next = EncodeOnes(d, 3, 8);
  for (int c = 0; c < channels; ++c) EXPECT_NEAR(next.data[c][0], h[c], kTolerance);
}

TEST_F(EncoderTest, CloseSourcesAreClampedToTheMinimumDistanceAndAttenuatedThere) {
  law.SetMinimumDistance(0.25f);
  ElementarySourceDescription* d = nullptr;
  // The distance 0.2 is below both limits: the encoder raises it to 0.5, and the law's minimum of
  // 0.25 then gives the gain 0.25 / 0.5.
  ASSERT_EQ(encoder->NewSource(d, 0.0f, 0.0f, 0.2f, &law), 0);
  EXPECT_EQ(d->GetDistance(), 0.5f);
  EncodeOnes(d, 3, 128);
  const Stream s = EncodeOnes(d, 3, 4);
  EXPECT_NEAR(s.data[0][0], 0.5f, kTolerance);  // W = 1 times 0.25 / 0.5
  // Straight ahead, channel 1 (X) has the N3D value sqrt(3), so the expected gain is about 0.866.
  EXPECT_NEAR(s.data[1][0], 0.5f * std::sqrt(3.0f), kTolerance);
}

TEST_F(EncoderTest, WithoutAttenuationTheGainsAreTheBareHarmonics) {
  Make(2, false);
  ElementarySourceDescription* d = nullptr;
  // At distance 40 any attenuation still applied would show clearly in the gains.
  ASSERT_EQ(encoder->NewSource(d, -1.2f, 0.5f, 40.0f, &law), 0);
  EncodeOnes(d, 2, 128);
  const Stream s = EncodeOnes(d, 2, 4);
  const std::vector<float> h = Harmonics(-1.2f, 0.5f);
  EXPECT_EQ(s.data[0][0], 1.0f);
  for (int c = 0; c < channels; ++c) EXPECT_NEAR(s.data[c][3], h[c], kTolerance);
}

TEST_F(EncoderTest, AttenuationChangeRampsLinearlyToTheNewGain) {
  ElementarySourceDescription* d = nullptr;
  ASSERT_EQ(encoder->NewSource(d, 0.0f, 0.0f, 6.0f, &law), 0);  // 1.5 / 6 = 0.25
  EncodeOnes(d, 3, 128);
  // The switch has to reach a source that already exists, without a new position being set.
  // Halfway, at sample 49, W is 0.25 + 0.75 * 0.5 = 0.625.
  encoder->EnableAttenuation(false);
  const Stream s = EncodeOnes(d, 3, 128);
  for (int k = 0; k < 128; ++k) {
    const float expected = k < 100 ? 0.25f + 0.75f * (k + 1) / 100.0f : 1.0f;
    EXPECT_NEAR(s.data[0][k], expected, kTolerance) << k;
  }
  // A minimum of 10 would raise the distance from 6 if it were applied.
  encoder->SetDistanceMin(10.0f);  // attenuation off: nothing recomputed
  EXPECT_EQ(d->GetDistance(), 6.0f);
}

TEST_F(EncoderTest, MovingTwiceBeforeAFrameRampsFromTheAppliedGainsToTheNewest) {
  ElementarySourceDescription* d = nullptr;
  ASSERT_EQ(encoder->NewSource(d, 0.0f, 0.0f, 1.0f, &law), 0);
  EncodeOnes(d, 3, 128);
  const std::vector<float> before = Harmonics(0.0f, 0.0f);
  // No frame is encoded between the two moves, so azimuth 2.0 must leave no trace: the ramp starts
  // from the gains last applied, not from this skipped target.
  encoder->SetSourcePosition(d, 2.0f, 0.0f, 1.0f);
  encoder->SetSourcePosition(d, 1.0f, -0.5f, 1.0f);
  const std::vector<float> after = Harmonics(1.0f, -0.5f);
  const Stream s = EncodeOnes(d, 3, 128);
  for (int c = 0; c < channels; ++c) {
    // These samples sit at the first step, the midpoint, the last ramp step and the steady part,
    // with progress 0.01, 0.5, 1 and 1.
    for (int k : {0, 49, 99, 127}) {
      const float progress = k < 100 ? (k + 1) / 100.0f : 1.0f;
      EXPECT_NEAR(s.data[c][k], before[c] + (after[c] - before[c]) * progress, kTolerance);
    }
  }
}

TEST_F(EncoderTest, LowerEncodingOrderZeroesOrKeepsTheHigherChannels) {
  ElementarySourceDescription* d = nullptr;
  ASSERT_EQ(encoder->NewSource(d, 0.4f, 0.1f, 1.0f, &law), 0);
  const Stream written = EncodeOnes(d, 1, 130);
  for (int c = 0; c < channels; ++c) {
    for (int k : {0, 99, 100, 129}) {
      // Encoding order 1 fills (1 + 1)^2 = 4 channels; the others must be overwritten with zeros,
      // not left at 42. Samples 99 and 100 straddle the end of the ramp.
      if (c < 4) {
        EXPECT_NE(written.data[c][k], 42.0f);
      } else {
        EXPECT_EQ(written.data[c][k], 0.0f) << c << " " << k;
      }
    }
  }
  // In add mode the higher channels keep their 42. The ramp ended in the previous call, so sample
  // 5 already carries the full harmonic.
  const Stream added = EncodeOnes(d, 1, 130, true);
  const std::vector<float> h = Harmonics(0.4f, 0.1f);
  for (int c = 0; c < channels; ++c) {
    EXPECT_EQ(added.data[c][5], c < 4 ? 42.0f + h[c] : 42.0f);
  }
  // A negative order encodes no channel at all, yet the stream is still written with zeros.
  const Stream none = EncodeOnes(d, -1, 10);
  for (int c = 0; c < channels; ++c) EXPECT_EQ(none.data[c][0], 0.0f);
  // Order 9 is cut to the encoder's 3. Channels 4 to 15 were not encoded before, yet must be at
  // their final gains from sample 0, so the ramp has to run out for them too.
  const Stream clamped = EncodeOnes(d, 9, 10);
  for (int c = 0; c < channels; ++c) EXPECT_NEAR(clamped.data[c][0], h[c], kTolerance);
}

TEST_F(EncoderTest, SourceListKeepsOrderGrowsByDoublingAndIgnoresForeignDescriptions) {
  std::vector<ElementarySourceDescription*> d(5, nullptr);
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(encoder->NewSource(d[i], 0.1f * i, 0.0f, 1.0f, &law), 0);
    // Four sources fit the first capacity; the fifth doubles it to 8.
    EXPECT_EQ(encoder->GetSourceCapacity(), i < 4 ? 4 : 8);
  }
  encoder->RemoveSource(d[1]);
  ASSERT_EQ(encoder->GetSourceCount(), 4);
  EXPECT_EQ(encoder->GetSource(0), d[0]);
  // Removal closes the gap and keeps the order: d[2] moves from index 2 to 1, where swapping in
  // the last source would have put d[4].
  EXPECT_EQ(encoder->GetSource(1), d[2]);
  EXPECT_EQ(encoder->GetSource(2), d[3]);
  EXPECT_FALSE(encoder->ContainSource(d[1]));
  EXPECT_TRUE(encoder->ContainSource(d[4]));

  // This description was created outside the encoder, so RemoveSource must neither change the list
  // nor clean it up; the test destroys it itself.
  ElementarySourceDescription* foreign = nullptr;
  ASSERT_EQ(ElementarySourceDescription::Create(foreign, 256, channels, &law), 0);
  encoder->RemoveSource(foreign);
  EXPECT_EQ(encoder->GetSourceCount(), 4);
  EXPECT_TRUE(foreign->IsInitialized());
  ElementarySourceDescription::Destroy(foreign);

  encoder->RemoveAllSources();
  EXPECT_EQ(encoder->GetSourceCount(), 0);
  // Emptying the list keeps its storage.
  EXPECT_EQ(encoder->GetSourceCapacity(), 8);
}

TEST_F(EncoderTest, InternalPositionReportsADistanceChange) {
  ElementarySourceDescription* d = nullptr;
  ASSERT_EQ(encoder->NewSource(d, 0.0f, 0.0f, 2.0f, &law), 0);
  // Starts as true so that the first expectation proves the call writes false and does not merely
  // leave the variable alone.
  bool changed = true;
  encoder->SetSourcePositionInternal(d, 1.0f, 0.0f, 2.0f, false, changed);
  EXPECT_FALSE(changed);
  // The distance is still 2; the true passed as the flag is what makes the call report a change.
  encoder->SetSourcePositionInternal(d, 1.0f, 0.0f, 2.0f, true, changed);
  EXPECT_TRUE(changed);
  encoder->SetSourcePositionInternal(d, 1.0f, 0.0f, 3.0f, false, changed);
  EXPECT_TRUE(changed);
  // 0.1 is stored as 0.5, which differs from the previous 3. The next call's 0.3 is stored as 0.5
  // too, so the comparison must use clamped distances.
  encoder->SetSourcePositionInternal(d, 1.0f, 0.0f, 0.1f, false, changed);
  EXPECT_TRUE(changed);
  encoder->SetSourcePositionInternal(d, 1.0f, 0.0f, 0.3f, false, changed);
  EXPECT_FALSE(changed);  // both clamp to 0.5
}

TEST_F(EncoderTest, EncodingVectorOfAVectorMatchesItsAngles) {
  std::vector<float> fromAngles(channels), fromVector(channels), fromZero(channels);
  const float azimuth = 2.2f, elevation = -0.7f;
  encoder->ComputeEncodingVector(azimuth, elevation, fromAngles.data());
  // A length other than 1 shows that just the direction of the vector counts.
  const float r = 3.5f;
  encoder->ComputeEncodingVector(r * std::cos(azimuth) * std::cos(elevation),
                                 r * std::sin(azimuth) * std::cos(elevation),
                                 r * std::sin(elevation), fromVector.data());
  // The zero vector has no direction and must give the same gains as azimuth 0 and elevation 0.
  encoder->ComputeEncodingVector(0.0f, 0.0f, 0.0f, fromZero.data());
  const std::vector<float> ahead = Harmonics(0.0f, 0.0f);
  for (int c = 0; c < channels; ++c) {
    EXPECT_NEAR(fromVector[c], fromAngles[c], kTolerance);
    EXPECT_NEAR(fromZero[c], ahead[c], kTolerance);
  }
}

TEST_F(EncoderTest, CompatibilityVectorsConvertBetweenConventions) {
  std::vector<float> toSN3D(channels), back(channels), ones(channels);
  // The result is one multiplier per component, taking the encoder's own N3D to SN3D: 1 / sqrt(3),
  // about 0.577, for order 1. The next call names both conventions and goes the other way, so the
  // products must be 1.
  encoder->ComputeCompatibilityVector(toSN3D.data(), kEncodingSN3D);
  encoder->ComputeCompatibilityVector(back.data(), kEncodingSN3D, kEncodingN3D);
  // With no convention named nothing is converted, so the multipliers are exactly 1.
  encoder->ComputeCompatibilityVector(ones.data());
  std::vector<float> n3d = Harmonics(0.3f, 0.9f), sn3d(channels);
  getambicomponents_azimelev(sn3d.data(), 3, 3, 0.3f, 0.9f, kEncodingSN3D);
  for (int c = 0; c < channels; ++c) {
    EXPECT_NEAR(n3d[c] * toSN3D[c], sn3d[c], kTolerance);
    EXPECT_NEAR(toSN3D[c] * back[c], 1.0f, kTolerance);
    EXPECT_EQ(ones[c], 1.0f);
  }
}

TEST(EncoderDispatch, PerOrderValuesSpreadOverTheMixedOrderLayout) {
  AmbisonicEncoder* encoder = nullptr;
  ASSERT_EQ(AmbisonicEncoder::Create(encoder, AmbisonicFormat(48000, 340, 3, 1, 0), 128, true), 0);
  const float perOrder[4] = {10, 11, 12, 13};
  // Horizontal order 3 and vertical order 1 give 1 + 3 + 2 + 2 = 8 components; the ninth slot is a
  // guard that must keep its -1.
  std::vector<float> out(9, -1.0f);
  encoder->DispatchPerOrderToPerComponentVector(perOrder, out.data());
  EXPECT_EQ(out, std::vector<float>({10, 11, 11, 11, 12, 12, 13, 13, -1}));
  AmbisonicEncoder::Destroy(encoder);
  EXPECT_EQ(encoder, nullptr);
  // The pointer is null by now, so this checks that a repeated Destroy is accepted.
  AmbisonicEncoder::Destroy(encoder);
}

TEST_F(EncoderTest, FrameLengthReachesSourcesAndGrowsOnlyAnExistingScratch) {
  ElementarySourceDescription* d = nullptr;
  ASSERT_EQ(encoder->NewSource(d, 0.0f, 0.0f, 1.0f, &law), 0);
  EXPECT_EQ(encoder->SetFrameLength(512), 0);
  EXPECT_EQ(d->GetFrameLength(), 512);
  // The new frame length reaches the source, but must not create scratch memory that nobody asked
  // for.
  EXPECT_FALSE(encoder->IsTemporaryMemoryAllocated());
  ASSERT_EQ(encoder->AllocateTemporaryMemory(16), 0);
  // Now that scratch memory exists, growing the frame length has to keep it allocated.
  EXPECT_EQ(encoder->SetFrameLength(1024), 0);
  EXPECT_TRUE(encoder->IsTemporaryMemoryAllocated());
  encoder->FreeTemporaryMemory();
  EXPECT_FALSE(encoder->IsTemporaryMemoryAllocated());
  // The ramp stays at 100 samples although the frame length went from 256 to 1024.
  EXPECT_EQ(encoder->GetFadingLength(), 100);
}

TEST(ElementarySourceDescriptionTest, WithoutChannelsItHasNoGainsAndEncodesSilence) {
  ElementarySourceDescription* d = nullptr;
  // Zero channels and a null law are accepted, and the description still counts as initialised.
  ASSERT_EQ(ElementarySourceDescription::Create(d, 128, 0, nullptr), 0);
  EXPECT_EQ(d->GetGains(), nullptr);
  EXPECT_TRUE(d->IsInitialized());
  const float gains[1] = {2.0f};
  d->SetGains(gains, 1.0f, true);
  std::vector<float> input(4, 1.0f), out(4, 5.0f);
  float* channel = out.data();
  // One output channel is passed although the description has none: MulAdd must leave it as it
  // was, while Mul below must write zeros.
  d->MulAdd(input.data(), &channel, 1, 0, 4);
  EXPECT_EQ(out, std::vector<float>(4, 5.0f));
  d->Mul(input.data(), &channel, 1, 0, 4);
  EXPECT_EQ(out, std::vector<float>(4, 0.0f));
  d->Cleanup();
  EXPECT_FALSE(d->IsInitialized());
  // Destroy has to cope with a description that Cleanup has already emptied.
  ElementarySourceDescription::Destroy(d);
  EXPECT_EQ(d, nullptr);
}

}  // namespace

}  // namespace tessaro
