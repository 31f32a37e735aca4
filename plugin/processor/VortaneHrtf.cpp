// The processor's list of HRTF sets and the import of a new one.
#include "BinauralAlert.h"
#include "Vortane.h"

// The list is rebuilt from the files on disk under the configuration lock, then published so the
// host's step count and value follow it.
void Vortane::buildHRTFNameList() {
  if (!ready) return;
  const juce::ScopedLock lock(configurationLock);
  hrtfNames.clear();
  for (const auto& file : Binaural::findHRTFFiles())
    hrtfNames.add(file.getFileNameWithoutExtension());
  renderer->loadHRTFs();
  publishHrtfList();
}

bool Vortane::importHRTF(const juce::File& file) {
  const juce::ScopedLock lock(configurationLock);
  juce::String reason;
  if (!renderer->importHRTF(file, &reason)) {
    juce::Logger::writeToLog("HRTF import refused: " + reason);
    showBinauralAlert("Zelt Tools Vortane", file.getFileName() + " is not valid HRTF file");
    return false;
  }
  // The rebuild comes before the selection because publishHrtfList looks the name up in hrtfNames
  // and reports the first set for a name it cannot find.
  buildHRTFNameList();
  currentHrtfName = file.getFileNameWithoutExtension();
  renderer->setHRTF(currentHrtfName);
  publishHrtfList();
  setParameterChanged(hrtfSet, true);
  updateEditor();
  return true;
}
