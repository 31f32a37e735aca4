#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

#include "DataFolders.h"

// Points the plug-in's data folders at a fresh temporary folder for the life of the object and
// removes it afterwards, so that no test reads or writes the user's own layouts.
class TemporaryDataFolder {
 public:
  TemporaryDataFolder()
      : root(juce::File::getSpecialLocation(juce::File::tempDirectory)
                 .getNonexistentChildFile("vortane-layouts-test", "")) {
    root.createDirectory();
    const char* old = std::getenv(DataFolders::overrideVariable);
    hadPrevious = old != nullptr;
    if (hadPrevious) previous = old;
    ::setenv(DataFolders::overrideVariable, root.getFullPathName().toRawUTF8(), 1);
  }
  ~TemporaryDataFolder() {
    if (hadPrevious)
      ::setenv(DataFolders::overrideVariable, previous.toRawUTF8(), 1);
    else
      ::unsetenv(DataFolders::overrideVariable);
    root.deleteRecursively();
  }
  TemporaryDataFolder(const TemporaryDataFolder&) = delete;
  TemporaryDataFolder& operator=(const TemporaryDataFolder&) = delete;

  juce::File layoutFolder() const { return DataFolders::layoutFolder(); }
  juce::File file(const juce::String& name) const { return root.getChildFile(name); }

 private:
  juce::File root;
  bool hadPrevious = false;
  juce::String previous;
};
