/*
 * Checks how DataFolders picks its folders from the environment: the override variable comes
 * first, then an absolute XDG variable, then the default below the home folder. ScopedEnvironment
 * changes variables of the whole process, so its object has to outlive the queries and puts the
 * old values back when the scope ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "DataFolders.h"

namespace {

// Sets environment variables for one test and puts back what was there before.
class ScopedEnvironment {
 public:
  ~ScopedEnvironment() {
    // Goes backwards so that the oldest value wins when a name was set twice. Starting from A=1,
    // setting 2 and then 3 saves 1 and 2; undoing puts back 2 first and 1 last.
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
      if (it->second)
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        ::unsetenv(it->first.c_str());
    }
  }
  void set(const std::string& name, const char* value) {
    // The old text is copied before the variable changes, because the pointer from getenv may not
    // survive setenv or unsetenv.
    const char* old = std::getenv(name.c_str());
    saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
      ::setenv(name.c_str(), value, 1);
    else
      ::unsetenv(name.c_str());
  }

 private:
  // An empty optional means that the variable did not exist, which differs from one that was set
  // to an empty text.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

juce::File home() { return juce::File::getSpecialLocation(juce::File::userHomeDirectory); }

TEST(DataFolders, OverrideVariableMovesEveryFolderBelowIt) {
  ScopedEnvironment environment;
  environment.set("VORTANE_DATA_DIR", "/tmp/vortane-folders");
  // These compete with the override on purpose: a folder below /elsewhere would show that the
  // override did not win.
  environment.set("XDG_DATA_HOME", "/elsewhere/data");
  environment.set("XDG_CONFIG_HOME", "/elsewhere/config");
  environment.set("XDG_STATE_HOME", "/elsewhere/state");
  EXPECT_EQ(DataFolders::layoutFolder().getFullPathName(),
            "/tmp/vortane-folders/data/Zelt/PlexaData");
  EXPECT_EQ(DataFolders::hrtfFolder().getFullPathName(),
            "/tmp/vortane-folders/data/Zelt/VortaneData");
  EXPECT_EQ(DataFolders::settingsFolder().getFullPathName(), "/tmp/vortane-folders/config/Zelt");
  EXPECT_EQ(DataFolders::logFolder().getFullPathName(), "/tmp/vortane-folders/state/Vado-ZeltLogs");
}

TEST(DataFolders, RelativeOverrideIsTakenFromTheWorkingDirectory) {
  ScopedEnvironment environment;
  environment.set("VORTANE_DATA_DIR", "relative/folder");
  EXPECT_EQ(DataFolders::dataRoot(),
            juce::File::getCurrentWorkingDirectory().getChildFile("relative/folder/data"));
}

TEST(DataFolders, XdgVariablesAreUsedWhenAbsoluteAndIgnoredWhenRelative) {
  struct Case {
    const char* value;
    juce::File expectedData;
    juce::File expectedSettings;
  };
  const Case cases[] = {
      {nullptr, home().getChildFile(".local/share"), home().getChildFile(".config")},
      {"", home().getChildFile(".local/share"), home().getChildFile(".config")},
      {"not/absolute", home().getChildFile(".local/share"), home().getChildFile(".config")},
      {"/xdg/root", juce::File("/xdg/root"), juce::File("/xdg/root")},
  };
  for (const Case& c : cases) {
    // Made anew in each round, so a case starts from the surroundings of the test and not from the
    // variables of the case before.
    ScopedEnvironment environment;
    environment.set("VORTANE_DATA_DIR", nullptr);
    environment.set("XDG_DATA_HOME", c.value);
    environment.set("XDG_CONFIG_HOME", c.value);
    environment.set("XDG_STATE_HOME", c.value);
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    EXPECT_EQ(DataFolders::dataRoot(), c.expectedData);
    EXPECT_EQ(DataFolders::settingsRoot(), c.expectedSettings);
  }
}

TEST(DataFolders, DefaultLogRootIsTheXdgStateFolder) {
  ScopedEnvironment environment;
  environment.set("VORTANE_DATA_DIR", nullptr);
  environment.set("XDG_STATE_HOME", nullptr);
  EXPECT_EQ(DataFolders::logFolder(), home().getChildFile(".local/state/Vado-ZeltLogs"));
}

}  // namespace
