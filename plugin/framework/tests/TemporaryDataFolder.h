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
  TemporaryDataFolder()
      : root(juce::File::getSpecialLocation(juce::File::tempDirectory)
                 .getNonexistentChildFile("vortane-facilities-", "", false)) {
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
