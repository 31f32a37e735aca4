/*
 * Fills a speaker set with a fixed table or a computed ring and returns the layout's name.
 * prepareSpeakers has to run first: it sets the count, the common height and weight, and a running
 * number as each name. place then overwrites positions and names, while placeOnRing overwrites
 * positions only, so ring speakers keep their numbers as names.
 */
#include "DefaultSpeakerLayouts.h"

#include <algorithm>
#include <cmath>

namespace {

struct PlacedSpeaker {
  const char* name;
  float x;
  float backFigure;  // y is 1 minus this
};

// Leaves x and y as they were, so a placing step must follow for each of the n speakers. n is not
// checked here; the callers keep it within maxSpeakers.
void prepareSpeakers(SpeakerSets& set, int n) {
  set.count = n;
  for (int i = 0; i < n; ++i) {
    speakerPoint& speaker = set.speakers[i];
    speaker.z = 0.5f;
    speaker.flag = 0;
    speaker.weight = 1.0f;
    setSpeakerName(speaker, juce::String(i + 1).toRawUTF8());
  }
}

// The list's order is the speaker order. Its length has to equal the prepared count, or the
// remaining speakers would keep old positions.
void place(SpeakerSets& set, std::initializer_list<PlacedSpeaker> speakers) {
  int i = 0;
  for (const PlacedSpeaker& placed : speakers) {
    speakerPoint& speaker = set.speakers[i++];
    speaker.x = placed.x;
    speaker.y = 1.0f - placed.backFigure;
    setSpeakerName(speaker, placed.name);
  }
}

void placeOnRing(SpeakerSets& set, int n) {
  const double pi = juce::MathConstants<double>::pi;
  for (int i = 0; i < n; ++i) {
    // The quarter turn back puts speaker 1 in front: for i = 0 the sine is -1, giving x 0.5 and y
    // 0.9. With n = 8, i = 2 has angle 0 and lands on the right at x 0.9, y 0.5.
    const double angle = 2.0 * pi * i / n - pi / 2.0;
    set.speakers[i].x = static_cast<float>(0.5 + 0.4 * std::cos(angle));
    set.speakers[i].y = static_cast<float>(1.0 - (0.5 + 0.4 * std::sin(angle)));
  }
}

}  // namespace

juce::String buildDefaultSpeakerSet(SpeakerSets& set, int n) {
  n = std::min(n, static_cast<int>(SpeakerSets::maxSpeakers));
  if (n <= 0) {
    set.count = 0;
    // A negative n is reported as "0 Channels" too.
    return juce::String(std::max(n, 0)) + " Channels";
  }
  prepareSpeakers(set, n);
  switch (n) {
    case 1:
      place(set, {{"Center", 0.5f, 0.5f}});
      return "Mono";
    case 2:
      place(set, {{"Left", 0.145f, 0.15f}, {"Right", 0.85f, 0.15f}});
      return "Front Stereo";
    case 4:
      place(set, {{"Left", 0.1875f, 0.1875f},
                  {"Right", 0.8125f, 0.1875f},
                  {"Left Surround", 0.1875f, 0.8125f},
                  {"Right Surround", 0.8125f, 0.8125f}});
      return "Quadraphonic";
    case 5:
      place(set, {{"Left", 0.28125f, 0.1125f},
                  {"Right", 0.71875f, 0.1125f},
                  {"Left Surround", 0.0875f, 0.7125f},
                  {"Right Surround", 0.9125f, 0.7125f},
                  {"Center", 0.5f, 0.058125f}});
      return "5 Channels";
    case 8:
      place(set, {{"1", 0.33125f, 0.09375f},
                  {"2", 0.66875f, 0.09375f},
                  {"3", 0.09375f, 0.33125f},
                  {"4", 0.90625f, 0.33125f},
                  {"5", 0.09375f, 0.66875f},
                  {"6", 0.90625f, 0.66875f},
                  {"7", 0.33125f, 0.90625f},
                  {"8", 0.66875f, 0.90625f}});
      return "Octophonic";
    default:
      placeOnRing(set, n);
      return juce::String(n) + " Channels";
  }
}

juce::String buildCentredOctoSpeakerSet(SpeakerSets& set) {
  prepareSpeakers(set, 8);
  placeOnRing(set, 8);
  return "Centred Octo";
}

juce::String buildSideStereoSpeakerSet(SpeakerSets& set) {
  prepareSpeakers(set, 2);
  place(set, {{"Left", 0.1f, 0.5f}, {"Right", 0.9f, 0.5f}});
  return "Stereo";
}
