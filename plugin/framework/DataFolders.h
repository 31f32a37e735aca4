#pragma once

#include <juce_core/juce_core.h>

// The folders where the plug-in keeps its data on this system. Every part of the plug-in asks
// here instead of building paths of its own, so that one environment variable moves all of them.
//
// Without an override the folders follow the XDG base directories:
//   data:     $XDG_DATA_HOME   (default ~/.local/share)
//   settings: $XDG_CONFIG_HOME (default ~/.config)
//   logs:     $XDG_STATE_HOME  (default ~/.local/state)
// A relative XDG value is ignored, as the XDG specification asks.
//
// With VORTANE_DATA_DIR set to a folder D (a relative D is taken from the current working
// directory), the three roots become D/data, D/config and D/state. Tests set it to a temporary
// folder so that they never touch the user's own files.
//
// Nothing here creates a folder; callers create what they write into.
// Thread safety: every function may be called from any thread except the audio thread (they
// read the environment and build strings). The environment must not be changed meanwhile.
class DataFolders {
 public:
  DataFolders() = delete;

  static constexpr const char* overrideVariable = "VORTANE_DATA_DIR";

  // The roots, standing in for the system's application-data, settings and log folders.
  static juce::File dataRoot();
  static juce::File settingsRoot();
  static juce::File logRoot();

  // The plug-in's own folders below the roots.
  static juce::File layoutFolder();    // speaker-layout banks: <data>/Zelt/PlexaData
  static juce::File hrtfFolder();      // HRTF sets: <data>/Zelt/VortaneData
  static juce::File settingsFolder();  // settings files: <settings>/Zelt
  static juce::File logFolder();       // log files: <logs>/Vado-ZeltLogs
};
