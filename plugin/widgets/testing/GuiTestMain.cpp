#include <gtest/gtest.h>

#include "GuiTestHarness.h"
#include "XErrorHandler.h"

// Every case runs on this thread, which JUCE takes as its message thread.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  guitest::installXErrorHandler();
  juce::ScopedJuceInitialiser_GUI juce;
  return RUN_ALL_TESTS();
}
