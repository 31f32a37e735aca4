#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The per-user settings file of the daily update check, "Zelt Tools Version.settings" in the
// plug-in's settings folder (DataFolders::settingsFolder).
//
// One instance exists at a time and is shared: get() hands out the living instance or reads the
// file into a new one, and the instance lives until its last holder lets it go. A decision that
// spans several reads and writes holds getLock() for its length; the lock is never held across
// a download. Any thread except the audio thread may use it.
class VersionSettings {
 public:
  static std::shared_ptr<VersionSettings> get();

  // The file every instance reads and writes.
  static juce::File settingsFile();

  ~VersionSettings();
  VersionSettings(const VersionSettings&) = delete;
  VersionSettings& operator=(const VersionSettings&) = delete;

  juce::PropertiesFile& getProps() { return props; }
  const juce::CriticalSection& getLock() const { return lock; }

  // Writes pending changes, creating the folder first. False when the file cannot be written.
  bool save();

 private:
  VersionSettings();

  juce::CriticalSection lock;
  juce::PropertiesFile props;
};
