#pragma once

#include <juce_core/juce_core.h>

// Tells the user about a failure without blocking the calling thread: the message always goes
// to the log, and, when a display and a message loop exist, an asynchronous native alert box
// shows it too. Any thread.
void showBinauralAlert(const juce::String& title, const juce::String& message);
