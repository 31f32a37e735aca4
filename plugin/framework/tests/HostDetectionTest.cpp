#include <gtest/gtest.h>

#include "MyPluginHostType.h"

namespace {

TEST(HostDetection, PathsGiveTheKindOfTheFirstRowThatHolds) {
  struct Case {
    const char* path;
    int kind;
  };
  const Case cases[] = {
      {"/Applications/Ableton Live 9 Suite.app", 4},
      {"/Applications/Live 8.2/Live.app", 3},
      {"/Applications/Live 6.0/Live.app", 1},
      {"/Applications/Logic Pro X.app", 7},
      {"/Applications/logic.app", 0},
      {"/Applications/REAPER64.app", 22},
      {"/usr/bin/reaper", 22},
      {"/Applications/Bitwig Studio.app", 9},
      {"/Applications/bitwig.app", 0},
      {"/Applications/Waveform 11.app", 47},
      {"/opt/My Waveform.app", 0},
      {"/Applications/Final Cut Pro.app/Contents/MacOS/Final Cut Pro", 15},
      {"/Applications/Adobe Audition CC.app", 5},
      {"/Applications/Adobe Premiere Pro.app", 6},
      {"/Applications/Nuendo 4.app", 35},
      {"/Applications/Nuendo 10.app", 37},
      {"/Applications/Cubase 8.5.app", 31},
      {"/Applications/Cubase 8.app", 30},
      {"/Applications/Cubase 12.app", 33},
      {"/Applications/WaveLab 8.app", 41},
      {"/Applications/Tracktion 3/Tracktion.app", 45},
      {"/Applications/Studio One 5.app", 44},
      {"/Applications/iZotope RX7 Audio Editor.app", 17},
      {"/Applications/Max.app", 51},
      {"/Applications/VCV Rack.app", 21},
      // "Live" in a file name wins over every later row.
      {"/Applications/Live Cubase.app", 4},
      {"/usr/bin/ardour7", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(MyPluginHostType::detect(c.path), c.kind) << c.path;
}

TEST(HostDetection, KindsReadAsTheirNamesAndUnknownOutsideTheList) {
  EXPECT_STREQ(MyPluginHostType(4).getHostDescription(), "Ableton Live");
  EXPECT_STREQ(MyPluginHostType(47).getHostDescription(), "Unknown");
  EXPECT_STREQ(MyPluginHostType(51).getHostDescription(), "Max");
  EXPECT_STREQ(MyPluginHostType(22).getHostDescription(), "Reaper");
  EXPECT_STREQ(MyPluginHostType(0).getHostDescription(), "Unknown");
  EXPECT_STREQ(MyPluginHostType(52).getHostDescription(), "Unknown");
  EXPECT_STREQ(MyPluginHostType(-1).getHostDescription(), "Unknown");
}

TEST(HostDetection, ThisTestIsNotMistakenForAKnownHost) {
  EXPECT_EQ(MyPluginHostType::getHostType(), 0);
  EXPECT_EQ(MyPluginHostType::getHostType(), MyPluginHostType().type);
}

}  // namespace
