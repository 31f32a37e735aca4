// Main of the OpenGL tests: JUCE's message loop belongs to this (the main) thread, and X errors
// are logged and ignored, since without a window manager adding a window to the desktop raises
// one and Xlib's default handler would end the process.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>  // NOLINT

namespace {

int logAndIgnoreXError(Display*, XErrorEvent* error) {
  std::fprintf(stderr, "ignored X error %d (request %d)\n", error->error_code, error->request_code);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  XSetErrorHandler(logAndIgnoreXError);
  juce::ScopedJuceInitialiser_GUI juce;
  return RUN_ALL_TESTS();
}
