#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Vortane;

// Opens the routing dialog ("I/O Configuration") over `parent` for the processor's live routing;
// the main panel's "I/O Configuration" button calls it. The dialog edits `ioConfig` in place
// (holding the processor's configuration lock) and lives on the heap with its own window, like
// the layout editor.
void launchIOConfigDialog(juce::Component& parent, Vortane& processor);
