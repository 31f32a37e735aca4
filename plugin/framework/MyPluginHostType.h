#pragma once

#include <juce_core/juce_core.h>

// The host application that loaded the plug-in, told from the host executable's path: kind 0 for
// an unknown host, otherwise 1 .. 51 (see getHostDescription). Rules of the framework and the
// product depend on a few kinds (Ableton Live, Adobe Audition, Final Cut, FruityLoops, iZotope
// RX7, Reaper).
//
// getHostType detects once per process, on first use from any thread, and keeps the answer.
class MyPluginHostType {
 public:
  // The kinds on which a rule depends.
  enum Kind {
    unknown = 0,
    abletonLive6 = 1,
    abletonLive = 4,
    adobeAudition = 5,
    finalCut = 15,
    fruityLoops = 16,
    iZotopeRX7 = 17,
    reaper = 22,
  };

  explicit MyPluginHostType(int kind = getHostType()) : type(kind) {}

  // The kind of this process's host.
  static int getHostType();
  // The kind a host at this path would be: the tests of the detection table in order.
  static int detect(const juce::String& hostApplicationPath);

  // The host name of the held kind; "Unknown" outside 1 .. 51.
  const char* getHostDescription() const;

  bool isAbletonLive() const { return type >= abletonLive6 && type <= abletonLive; }

  int type;
};
