#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The user manuals the main panel's documentation button opens: "Zelt Tools Vortane_Fr.pdf" and
// "Zelt Tools Vortane_Eng.pdf" in the folder "Documentation/Zelt Tools" of the plug-in's data
// root (see DataFolders).
namespace Documentation {

juce::File manualFolder();

// The French manual when the language is French ("fr", "fra" or "fre", any case) and that file
// exists, else the English manual when it exists, else an empty File.
juce::File chooseManual(const juce::File& folder, const juce::String& language);

// Hands a file to the desktop's opener (xdg-open) without a shell, so that no character of the
// path is interpreted, and without waiting for it. False when the opener could not be started.
bool openWithDesktop(const juce::File& file);

}  // namespace Documentation
