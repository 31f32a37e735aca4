#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "DataFolders.h"

// Points the plug-in's data folders at a fresh temporary folder for the life of a test, then
// deletes it and puts the environment back.
class TemporaryDataFolder {
 public:
  // A random name: tests run as parallel processes, and a counted name ("the first that does not
  // exist yet") can be picked by two of them at once.
  TemporaryDataFolder()
      : root(juce::File::getSpecialLocation(juce::File::tempDirectory)
                 .getChildFile("vortane-facilities-" + juce::Uuid().toString())) {
    root.createDirectory();
    if (const char* old = std::getenv(DataFolders::overrideVariable)) previous = std::string(old);
    ::setenv(DataFolders::overrideVariable, root.getFullPathName().toRawUTF8(), 1);
  }
  ~TemporaryDataFolder() {
    if (previous)
      ::setenv(DataFolders::overrideVariable, previous->c_str(), 1);
    else
      ::unsetenv(DataFolders::overrideVariable);
    root.deleteRecursively();
  }
  TemporaryDataFolder(const TemporaryDataFolder&) = delete;
  TemporaryDataFolder& operator=(const TemporaryDataFolder&) = delete;

  const juce::File& getRoot() const { return root; }

 private:
  juce::File root;
  std::optional<std::string> previous;
};
