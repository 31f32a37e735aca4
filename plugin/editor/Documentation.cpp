#include "Documentation.h"

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "DataFolders.h"

namespace Documentation {

juce::File manualFolder() {
  return DataFolders::dataRoot().getChildFile("Documentation").getChildFile("Zelt Tools");
}

juce::File chooseManual(const juce::File& folder, const juce::String& language) {
  const bool french = language.equalsIgnoreCase("fr") || language.equalsIgnoreCase("fra") ||
                      language.equalsIgnoreCase("fre");
  const juce::File frenchManual = folder.getChildFile("Zelt Tools Vortane_Fr.pdf");
  const juce::File englishManual = folder.getChildFile("Zelt Tools Vortane_Eng.pdf");
  if (french && frenchManual.existsAsFile()) return frenchManual;
  if (englishManual.existsAsFile()) return englishManual;
  return {};
}

bool openWithDesktop(const juce::File& file) {
  // Everything the children need is made before forking: between fork and exec only
  // async-signal-safe calls are allowed in a threaded host.
  const std::string path = file.getFullPathName().toStdString();
  const char* const arguments[] = {"xdg-open", path.c_str(), nullptr};
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    // The opener runs in a grandchild adopted by init, so that no zombie is left to the host.
    if (fork() == 0) {
      setsid();
      execvp(arguments[0], const_cast<char* const*>(arguments));
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return true;
}

}  // namespace Documentation
