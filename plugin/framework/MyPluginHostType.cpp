/*
 * Recognises the host application by running its path through an ordered table of text tests,
 * where the first row that holds decides the kind. That kind is also the index into the table of
 * display names, so the two tables must agree on their numbers. The path is examined once per
 * process, and later callers share the stored answer.
 */
#include "MyPluginHostType.h"

#include <array>

namespace {

// Rows on the whole path can also match a folder name; rows on the file name see just the last
// component.
enum class Searched { path, fileName };
// The case-sensitive variants are for texts that should match only as written: "Logic" does not
// match a file named "logic".
enum class Test { contains, containsCaseSensitive, beginsWith, beginsWithCaseSensitive };

// One detection rule; kind must be a valid index of kNames. Position matters as much as content:
// "Rack" ignores case and would also match "Tracktion", which is recognised as 46 only because its
// row comes earlier. "Cubase 8.5.app" fails the "Cubase 8.app" test and reaches its own row, 31,
// while "Cubase 10.app" falls through to the general row, 33.
struct Row {
  const char* text;
  Searched in;
  Test test;
  int kind;
};

// In order: versioned rows of a host come before its general row, and any host whose file name
// contains "Live" is Ableton Live before the later rows are reached.
constexpr std::array<Row, 39> kRows = {{
    {"Final Cut Pro.app", Searched::path, Test::contains, 15},
    {"Final Cut Pro Trial.app", Searched::path, Test::contains, 15},
    {"Live 6.", Searched::path, Test::contains, 1},
    {"Live 7.", Searched::path, Test::contains, 2},
    {"Live 8.", Searched::path, Test::contains, 3},
    {"Live", Searched::fileName, Test::contains, 4},
    {"Adobe Premiere", Searched::fileName, Test::contains, 6},
    {"Audition", Searched::fileName, Test::contains, 5},
    {"Logic", Searched::fileName, Test::containsCaseSensitive, 7},
    {"Pro Tools", Searched::fileName, Test::contains, 13},
    {"Nuendo 3", Searched::fileName, Test::contains, 34},
    {"Nuendo 4", Searched::fileName, Test::contains, 35},
    {"Nuendo 5", Searched::fileName, Test::contains, 36},
    {"Nuendo", Searched::fileName, Test::contains, 37},
    {"Cubase 4", Searched::fileName, Test::contains, 25},
    {"Cubase 5", Searched::fileName, Test::contains, 26},
    {"Cubase 6", Searched::fileName, Test::contains, 28},
    {"Cubase 7", Searched::fileName, Test::contains, 29},
    {"Cubase 8.app", Searched::path, Test::contains, 30},
    {"Cubase 8.5.app", Searched::path, Test::contains, 31},
    {"Cubase 9.app", Searched::path, Test::contains, 32},
    {"Cubase", Searched::fileName, Test::contains, 33},
    {"Wavelab 7", Searched::path, Test::contains, 40},
    {"Wavelab 8", Searched::path, Test::contains, 41},
    {"Wavelab", Searched::fileName, Test::contains, 42},
    {"WaveBurner", Searched::fileName, Test::contains, 49},
    {"Digital Performer", Searched::path, Test::contains, 14},
    {"reaper", Searched::fileName, Test::contains, 22},
    {"Studio One", Searched::path, Test::contains, 44},
    {"Waveform", Searched::fileName, Test::beginsWith, 47},
    {"Tracktion 3", Searched::path, Test::contains, 45},
    {"Tracktion", Searched::fileName, Test::contains, 46},
    {"Renoise", Searched::fileName, Test::contains, 23},
    {"Resolve", Searched::fileName, Test::contains, 12},
    {"Bitwig", Searched::fileName, Test::beginsWithCaseSensitive, 9},
    {"Max", Searched::fileName, Test::contains, 51},
    {"Usine", Searched::fileName, Test::contains, 50},
    {"Rack", Searched::fileName, Test::contains, 21},
    {"RX7", Searched::fileName, Test::contains, 17},
}};

// Indexed by kind, so an entry inserted or removed shifts the names of all kinds after it; the
// "Unknown" entries at 8 and 47 keep the later names in place. A name does not imply a detection
// row: 16, for one, is named here but detect does not return it.
constexpr std::array<const char*, 52> kNames = {
    "Unknown",
    "Ableton Live 6",
    "Ableton Live 7",
    "Ableton Live 8",
    "Ableton Live",
    "Adobe Audition",
    "Adobe Premiere",
    "Apple Logic",
    "Unknown",
    "Bitwig Studio",
    "Cakewalk Sonar 8",
    "Cakewalk Sonar",
    "DaVinci Resolve",
    "ProTools",
    "DigitalPerformer",
    "Final Cut",
    "FruityLoops",
    "iZotope RX7",
    "Magix Samplitude",
    "Pyramix",
    "Muse Receptor",
    "Rack",
    "Reaper",
    "Renoise",
    "SADiE",
    "Steinberg Cubase 4",
    "Steinberg Cubase 5",
    "Steinberg Cubase 5 Bridged",
    "Steinberg Cubase 6",
    "Steinberg Cubase 7",
    "Steinberg Cubase 8",
    "Steinberg Cubase 8.5",
    "Steinberg Cubase 9",
    "Steinberg Cubase",
    "Steinberg Nuendo 3",
    "Steinberg Nuendo 4",
    "Steinberg Nuendo 5",
    "Steinberg Nuendo",
    "Steinberg Wavelab 5",
    "Steinberg Wavelab 6",
    "Steinberg Wavelab 7",
    "Steinberg Wavelab 8",
    "Steinberg Wavelab",
    "Steinberg TestHost",
    "Studio One",
    "Tracktion 3",
    "Tracktion",
    "Unknown",
    "VBVSTScanner",
    "WaveBurner",
    "Usine",
    "Max",
};

// Applies the row's test to the string the caller chose; picking path or file name is left to
// detect.
bool holds(const Row& row, const juce::String& subject) {
  switch (row.test) {
    case Test::contains:
      return subject.containsIgnoreCase(row.text);
    case Test::containsCaseSensitive:
      return subject.contains(row.text);
    case Test::beginsWith:
      return subject.startsWithIgnoreCase(row.text);
    case Test::beginsWithCaseSensitive:
      return subject.startsWith(row.text);
  }
  // Not reached for the listed tests, which all return from the switch.
  return false;
}

}  // namespace

// Depends on nothing but its argument, so any path can be tried without running in that host. A
// path without a separator is tested whole as the file name, and an empty one matches no row and
// gives unknown.
int MyPluginHostType::detect(const juce::String& hostApplicationPath) {
  // The last path component, extension included; the separator is '/' on this platform.
  const auto fileName = hostApplicationPath.fromLastOccurrenceOf("/", false, false);
  // The first match ends the search, which is what lets versioned rows shadow the general ones.
  for (const auto& row : kRows)
    if (holds(row, row.in == Searched::path ? hostApplicationPath : fileName)) return row.kind;
  return unknown;
}

int MyPluginHostType::getHostType() {
  // Initialisation of a local static is thread-safe: the first caller does the lookup and
  // simultaneous callers wait for it. Later calls only read the value, which keeps
  // MyEffect::isNonRealtime cheap enough to ask in each audio block.
  static const int kind =
      detect(juce::File::getSpecialLocation(juce::File::hostApplicationPath).getFullPathName());
  return kind;
}

const char* MyPluginHostType::getHostDescription() const {
  // The constructor accepts any number, so the range is checked before indexing: 0, -1 and 52 all
  // give "Unknown".
  if (type < 1 || type >= static_cast<int>(kNames.size())) return "Unknown";
  return kNames[static_cast<size_t>(type)];
}
