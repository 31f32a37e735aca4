// Routing of standard surround buses: each channel onto the speaker nearest where it is meant
// to play, the LFE left out, other sets untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "DefaultSpeakerLayouts.h"
#include "SurroundBusRouting.h"

namespace {

using Set = juce::AudioChannelSet;

SpeakerSets builtIn(int n) {
  SpeakerSets set{};
  buildDefaultSpeakerSet(set, n);
  return set;
}

// Azimuth of a speaker seen from the room's centre, degrees, negative to the left.
float azimuthOf(const speakerPoint& speaker) {
  return juce::radiansToDegrees(std::atan2(speaker.x - 0.5f, speaker.y - 0.5f));
}

float angularGap(float a, float b) {
  const float gap = std::fmod(std::abs(a - b), 360.0f);
  return std::min(gap, 360.0f - gap);
}

TEST(SurroundBusRouting, TheStandardFormatsAreRecognisedAndOtherSetsAreNot) {
  for (const Set& set : {Set::create5point1(), Set::create7point1(), Set::create7point1point4(),
                         Set::create9point1point6(), Set::quadraphonic()})
    EXPECT_TRUE(SurroundBusRouting::isStandardSurroundFormat(set)) << set.getDescription();
  for (const Set& set : {Set::mono(), Set::stereo(), Set::discreteChannels(6),
                         Set::create7point1SDDS(), Set::ambisonic(1)})
    EXPECT_FALSE(SurroundBusRouting::isStandardSurroundFormat(set)) << set.getDescription();
}

TEST(SurroundBusRouting, EachChannelPlaysFromNearItsNominalDirection) {
  struct Case {
    const char* name;
    Set bus;
    int speakers;
    float worstGap;  // degrees
  };
  // "Octophonic" has no front centre: the centre takes a front speaker and the others move
  // over, none by more than 45 degrees.
  const Case cases[] = {{"5.1 on 5 Channels", Set::create5point1(), 5, 10.0f},
                        {"7.1 on Octophonic", Set::create7point1(), 8, 45.0f},
                        {"quadraphonic", Set::quadraphonic(), 4, 30.0f}};
  const std::map<Set::ChannelType, float> nominal = {{Set::left, -30},
                                                     {Set::right, 30},
                                                     {Set::centre, 0},
                                                     {Set::leftSurround, -110},
                                                     {Set::rightSurround, 110},
                                                     {Set::leftSurroundSide, -90},
                                                     {Set::rightSurroundSide, 90},
                                                     {Set::leftSurroundRear, -150},
                                                     {Set::rightSurroundRear, 150}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const SpeakerSets layout = builtIn(test.speakers);
    const auto table = SurroundBusRouting::routeByDirection(test.bus, layout);
    EXPECT_TRUE(IOConfig::isPermutation(table));
    for (int c = 0; c < test.bus.size(); ++c) {
      const auto type = test.bus.getTypeOfChannel(c);
      const int speaker = table[static_cast<size_t>(c)];
      if (type == Set::LFE) {
        EXPECT_GE(speaker, test.speakers) << "the LFE is left out";
        continue;
      }
      ASSERT_LT(speaker, test.speakers) << Set::getChannelTypeName(type);
      EXPECT_LE(angularGap(azimuthOf(layout.speakers[speaker]), nominal.at(type)), test.worstGap)
          << Set::getChannelTypeName(type);
    }
  }
}

TEST(SurroundBusRouting, ALayoutWithFewerSpeakersLeavesHeightsOutFirst) {
  // 7.1.4 on the eight speakers of "Octophonic": the seven channels of the horizontal ring are
  // all heard, and one height takes the speaker left.
  const Set bus = Set::create7point1point4();
  const auto table = SurroundBusRouting::routeByDirection(bus, builtIn(8));
  EXPECT_TRUE(IOConfig::isPermutation(table));
  int heights = 0;
  for (int c = 0; c < bus.size(); ++c) {
    const auto type = bus.getTypeOfChannel(c);
    const bool heard = table[static_cast<size_t>(c)] < 8;
    const bool height = type >= Set::topFrontLeft && type <= Set::topRearRight;
    if (type == Set::LFE) {
      EXPECT_FALSE(heard);
    } else if (!height) {
      EXPECT_TRUE(heard) << Set::getChannelTypeName(type);
    }
    heights += height && heard;
  }
  EXPECT_EQ(heights, 1);
}

}  // namespace
