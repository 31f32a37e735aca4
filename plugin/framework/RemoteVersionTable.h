#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The maker's table of current product versions, as the web server publishes it: an XML
// document whose root (any name) has children "Mac" and "PC" (names compared without regard to
// case; the last of a name wins), each with one integer attribute per product. Versions are
// major * 10000 + minor * 100 + patch.
struct RemoteVersionTable {
  static constexpr int numProducts = 6;
  static const std::array<const char*, numProducts> productNames;  // "Tarn" ... "Nerith"
  static constexpr int plexa = 3;                                  // this product's index

  // The largest version the table may announce (99.99.99); anything else reads as 0.
  static constexpr int largestVersion = 999999;

  std::array<int, numProducts> mac{};
  std::array<int, numProducts> pc{};

  // Reads a downloaded text. Anything unexpected reads as 0: no document, a root without
  // children, a missing attribute, or one that is not a plain decimal number within range.
  // Texts with a document type declaration are refused whole, since JUCE's parser would expand
  // their entities without limit.
  static RemoteVersionTable parse(const juce::String& text);
};
