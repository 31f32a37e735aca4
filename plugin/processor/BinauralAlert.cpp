/*
 * Writes a message to the log and, where a display and a message manager exist, also shows it in a
 * warning box without blocking the caller.
 */
#include "BinauralAlert.h"

#include <juce_gui_basics/juce_gui_basics.h>

void showBinauralAlert(const juce::String& title, const juce::String& message) {
  // Logging comes first, so the text is kept when either check below returns early.
  juce::Logger::writeToLog(title + ": " + message.trimEnd().replace("\n", " "));
  if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty()) return;
  if (juce::MessageManager::getInstanceWithoutCreating() == nullptr) return;
  // Both strings are captured by value because the caller's may be gone when this runs.
  juce::MessageManager::callAsync([title, message] {
    juce::NativeMessageBox::showAsync(juce::MessageBoxOptions()
                                          .withIconType(juce::MessageBoxIconType::WarningIcon)
                                          .withTitle(title)
                                          .withMessage(message)
                                          .withButton("OK"),
                                      std::function<void(int)>());
  });
}
