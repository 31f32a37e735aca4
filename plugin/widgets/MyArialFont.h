#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <mutex>

// The widget kit's one shared typeface, counted by its users.
//
// Every processor calls initFont() when it is built and releaseFont() when it goes, so the
// typeface lives from the first processor of the process to the last. Widgets never count; they
// only ask getArialFont() for a font of the height they need.
//
// The house face is named Arial. Linux has no Arial and JUCE does not follow fontconfig aliases,
// so the face is Liberation Sans (metric-compatible with Arial, regular and bold), or DejaVu Sans
// where Liberation Sans is not installed, or JUCE's default sans-serif face as a last resort.
//
// Thread: any. A VST3 host may build processors on its own thread while the plug-in's message
// thread paints, so the holder is guarded by a mutex that is only held for a pointer copy.
class MyArialFont {
 public:
  // Owns one reference to the shared typeface.
  struct MyTypeFace {
    juce::Typeface::Ptr typeface;
  };

  static MyArialFont sShared;
  // Number of users; guarded by the holder's mutex.
  static int initCount;

  // One more user; the first creates the typeface.
  void initFont();
  // One user less; the last drops the typeface. Unbalanced calls never take the count below 0.
  void releaseFont();

  // The house font at `height` pixels, bold when asked. The third argument has no effect and
  // exists for callers written against the kit's historical signature. With no user counted
  // (widget tests, tools) the font is built from the same family without the shared typeface.
  juce::Font getArialFont(float height, bool bold, bool unused = false);

  // The family the house face resolves to on this machine ("Liberation Sans" normally).
  static juce::String familyName();

  // True while a user holds the shared typeface.
  bool hasSharedTypeface();

 private:
  std::mutex mutex;
  std::unique_ptr<MyTypeFace> holder;
};
