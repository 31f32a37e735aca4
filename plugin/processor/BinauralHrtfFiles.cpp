/*
 * Lists, checks and installs the HRTF set files of a folder. A set counts as usable only after the
 * engine has loaded it and found it valid, and the handle made for that check is destroyed again.
 * Installing applies the check to a temporary copy, so a failed import or seeding leaves the
 * destination untouched.
 */
#include "BinauralHrtfFiles.h"

#include <cstdio>

#include "hx_error.h"
#include "tessaro_hrtf.h"

namespace BinauralHrtfFiles {
namespace {

struct ByName {
  // Natural order compares digit runs as numbers: "set2.hrtf" comes before "set10.hrtf".
  // Binaural::loadSets keeps only the first maxHrtfSets of this order.
  static int compareElements(const juce::File& a, const juce::File& b) {
    return a.getFileName().compareNatural(b.getFileName());
  }
};

// A name no listing of "*.hrtf" matches, unique to this copy.
juce::File temporaryFor(const juce::File& destination) {
  const juce::String suffix =
      juce::String::toHexString(juce::Random::getSystemRandom().nextInt64());
  // A sibling stays on the destination's file system, which rename cannot cross.
  return destination.getSiblingFile("." + destination.getFileName() + "." + suffix + ".part");
}

}  // namespace

juce::Array<juce::File> findSets(const juce::File& folder) {
  juce::Array<juce::File> sets = folder.findChildFiles(juce::File::findFiles, false, "*.hrtf");
  ByName order;
  sets.sort(order);
  return sets;
}

bool isUsableSet(const juce::File& file, juce::String& reason) {
  tessaro_hrtf* set = tessaro_hrtf_create(file.getFullPathName().toRawUTF8());
  const int error = hx_get_error();
  // A handle that comes with an error is refused too, so it still has to be destroyed here.
  if (set == nullptr || error != HX_ERROR_NONE) {
    tessaro_hrtf_destroy(set);
    reason = file.getFileName() + " cannot be read";
    return false;
  }
  const bool valid = tessaro_hrtf_is_valid(set);
  tessaro_hrtf_destroy(set);
  if (!valid) reason = file.getFileName() + " is not a valid HRTF set";
  return valid;
}

bool installSet(const juce::File& source, const juce::File& destination, juce::String& reason) {
  const juce::File folder = destination.getParentDirectory();
  if (!folder.createDirectory()) {
    reason = "The HRTF folder " + folder.getFullPathName() + " cannot be created";
    return false;
  }
  const juce::File temporary = temporaryFor(destination);
  // Dropped on failure, since its text would show the temporary name instead of the source's.
  juce::String damage;
  const bool copied = source.copyFileTo(temporary) && temporary.getSize() == source.getSize();
  if (!copied || !isUsableSet(temporary, damage)) {
    temporary.deleteFile();
    reason = source.getFileName() + " could not be copied into " + folder.getFullPathName();
    return false;
  }
  // rename replaces the destination in one step: readers see the old file or the new one.
  if (std::rename(temporary.getFullPathName().toRawUTF8(),
                  destination.getFullPathName().toRawUTF8()) != 0) {
    temporary.deleteFile();
    reason = destination.getFullPathName() + " could not be written";
    return false;
  }
  return true;
}

bool seedDefaultSet(const juce::File& folder, const juce::File& seed) {
  const juce::File target = folder.getChildFile(defaultFileName);
  // An existing default is kept without being checked.
  if (target.existsAsFile()) return true;
  juce::String reason;
  return seed.existsAsFile() && installSet(seed, target, reason);
}

}  // namespace BinauralHrtfFiles
