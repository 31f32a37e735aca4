/*
 * Each folder is a fixed child path below a root that xdgRoot() picks. The override variable is
 * read first and, when set, decides all three roots without a look at the XDG variables. Nothing
 * is cached, so every call reads the environment again.
 */
#include "DataFolders.h"

#include <cstdlib>

namespace {

// An unset variable and one set to nothing both give an empty string, so callers need one test
// only.
juce::String environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? juce::String() : juce::String::fromUTF8(value);
}

juce::File overrideRoot() {
  const juce::String path = environment(DataFolders::overrideVariable);
  if (path.isEmpty()) return {};
  // getChildFile() returns an absolute path unchanged, so the working directory matters only for a
  // relative one.
  return juce::File::getCurrentWorkingDirectory().getChildFile(path);
}

// One XDG base directory: the variable when it holds an absolute path, else the default below
// the home folder.
juce::File xdgRoot(const char* variable, const char* homeRelativeDefault,
                   const char* overrideChild) {
  // An empty File means no override. With /tmp/t as override, layoutFolder() gives
  // /tmp/t/data/Zelt/PlexaData.
  const juce::File root = overrideRoot();
  if (root != juce::File()) return root.getChildFile(overrideChild);
  const juce::String path = environment(variable);
  // An empty string is not an absolute path either, so an unset variable also falls through to the
  // default.
  if (juce::File::isAbsolutePath(path)) return juce::File(path);
  return juce::File::getSpecialLocation(juce::File::userHomeDirectory)
      .getChildFile(homeRelativeDefault);
}

}  // namespace

juce::File DataFolders::dataRoot() { return xdgRoot("XDG_DATA_HOME", ".local/share", "data"); }

juce::File DataFolders::settingsRoot() { return xdgRoot("XDG_CONFIG_HOME", ".config", "config"); }

juce::File DataFolders::logRoot() { return xdgRoot("XDG_STATE_HOME", ".local/state", "state"); }

juce::File DataFolders::layoutFolder() { return dataRoot().getChildFile("Zelt/PlexaData"); }

juce::File DataFolders::hrtfFolder() { return dataRoot().getChildFile("Zelt/VortaneData"); }

juce::File DataFolders::settingsFolder() { return settingsRoot().getChildFile("Zelt"); }

juce::File DataFolders::logFolder() { return logRoot().getChildFile("Vado-ZeltLogs"); }
