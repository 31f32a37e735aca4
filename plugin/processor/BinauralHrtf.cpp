// The bridge's HRTF sets: the folder's files loaded as engine handles, the selected one on the
// listener, and imports into the folder.
#include "Binaural.h"
#include "BinauralHrtfFiles.h"
#include "DataFolders.h"
#include "tessaro.h"

namespace {

using ScopedRebuild = juce::SpinLock::ScopedLockType;

}  // namespace

juce::File Binaural::getHRTFFolder() { return DataFolders::hrtfFolder(); }

juce::Array<juce::File> Binaural::findHRTFFiles() {
  return BinauralHrtfFiles::findSets(getHRTFFolder());
}

void Binaural::loadHRTFs() {
  loadSets(getCurrentHRTF());
  refreshStatus();
}

void Binaural::loadSets(const juce::String& selection) {
  if (context == nullptr) return;
  juce::Array<juce::File> files = findHRTFFiles();
  files.removeRange(maxHrtfSets, files.size());
  // The files are read before the lock is taken; the audio keeps its current set meanwhile.
  std::array<tessaro_hrtf*, maxHrtfSets> loaded{};
  juce::StringArray names;
  for (int i = 0; i < files.size(); ++i) {
    names.add(files[i].getFileNameWithoutExtension());
    // A file the engine cannot read keeps its name and place, without a handle.
    loaded[static_cast<size_t>(i)] = tessaro_hrtf_create(files[i].getFullPathName().toRawUTF8());
  }
  {
    const ScopedRebuild rebuild(rebuildLock);
    std::array<tessaro_hrtf*, maxHrtfSets> replaced = hrtfs;
    hrtfs = loaded;
    hrtfCount = files.size();
    loadedHrtfNames = names;
    selectHrtf(selection.isEmpty() ? -1 : names.indexOf(selection));
    // The listener holds one of the new handles (or none) by now, so none of these is in use.
    for (tessaro_hrtf* set : replaced) tessaro_hrtf_destroy(set);
  }
}

bool Binaural::setHRTF(const juce::String& name) {
  const int index = name.isEmpty() ? -1 : loadedHrtfNames.indexOf(name);
  if (index < 0) return false;
  {
    const ScopedRebuild rebuild(rebuildLock);
    selectHrtf(index);
  }
  refreshStatus();
  return true;
}

juce::String Binaural::getCurrentHRTF() const {
  return currentHrtf >= 0 ? loadedHrtfNames[currentHrtf] : juce::String();
}

// A set that cannot be read or is not valid takes the renderer down instead of leaving the
// previous set's filters playing under the new name.
void Binaural::selectHrtf(int index) {
  currentHrtf = index;
  tessaro_hrtf* set = index >= 0 ? hrtfs[static_cast<size_t>(index)] : nullptr;
  const bool usable = set != nullptr && tessaro_hrtf_is_valid(set);
  if (listener != nullptr) tessaro_listener_set_hrtf(listener, usable ? set : nullptr);
  updateRenderable();
}

void Binaural::updateRenderable() {
  renderable = listener != nullptr && tessaro_listener_hrtf(listener) != nullptr &&
               tessaro_listener_is_rendering(listener);
}

bool Binaural::checkHRTF(const juce::File& file, juce::String* reason) {
  juce::String why;
  const bool usable = BinauralHrtfFiles::isUsableSet(file, why);
  if (reason != nullptr) *reason = why;
  return usable;
}

bool Binaural::importHRTF(const juce::File& file, juce::String* reason) {
  juce::String why;
  const juce::String name = file.getFileNameWithoutExtension();
  const juce::File destination = getHRTFFolder().getChildFile(name + ".hrtf");
  bool imported = false;
  if (name.isEmpty())
    why = file.getFileName() + " has no name to import it under";
  else if (destination.getFileName() == BinauralHrtfFiles::defaultFileName)
    why = "The default HRTF set cannot be replaced";
  else if (BinauralHrtfFiles::isUsableSet(file, why))
    imported = BinauralHrtfFiles::installSet(file, destination, why);
  if (reason != nullptr) *reason = imported ? juce::String() : why;
  return imported;
}
