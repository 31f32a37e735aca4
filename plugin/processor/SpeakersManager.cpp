/*
 * Keeps 32 layout slots and, apart from them, currentSet, the working copy that a selection fills
 * from a slot. Start-up fills the slots from a bank file or the builders, then picks the slot that
 * suits the channel count. Edits of a slot do not reach currentSet until a slot is selected again,
 * and edits of currentSet reach a slot only through saveCurrentSpeakersSet or speakersSetModified.
 * Layouts and names sit in two parallel arrays, so code that reorders one has to reorder the
 * other.
 */
#include "SpeakersManager.h"

#include <algorithm>

#include "DefaultSpeakerLayouts.h"
#include "SpeakerSetGeometry.h"

namespace {

const SpeakerSets& emptySet() {
  static const SpeakerSets empty{};
  return empty;
}

}  // namespace

SpeakersManager::SpeakersManager(int) : prompts(defaultPrompts()) {
  names.fill("empty");
  // currentIndex is still -1 here, so loading a bank cannot raise the question about the current
  // slot; setNumChannels then sets it.
  initSpeakersSets();
  setNumChannels(2);
}

SpeakersManager::~SpeakersManager() = default;

void SpeakersManager::setCurrentSet(const SpeakerSets& set) {
  currentSet = set;
  // Relaxed order publishes the number alone; it does not make currentSet readable from another
  // thread.
  currentCount.store(set.count, std::memory_order_relaxed);
}

void SpeakersManager::buildBuiltInLayouts() {
  names[6] = buildSideStereoSpeakerSet(slots[6]);
  const int defaultCounts[] = {1, 2, 4, 5, 8};
  for (int slot = 0; slot < 5; ++slot) initSetToDefault(slot, defaultCounts[slot]);
  names[5] = buildCentredOctoSpeakerSet(slots[5]);
  // Runs after the loop above because it copies slot 1, the two-speaker layout. The copies come
  // later in the search, so 2 channels still select slot 1.
  for (int slot = 7; slot < numSlots; ++slot) {
    slots[slot] = slots[1];
    names[slot] = "empty";
  }
}

void SpeakersManager::initSpeakersSets() {
  const juce::File folder(getDefaultLayoutFolder());
  // A damaged user bank falls back to the factory bank, and that to the built-in layouts, so
  // that the plug-in never starts with layouts of no speakers.
  if (loadDefaultBank(folder.getChildFile("defaultUserLayout.ala"))) return;
  if (loadDefaultBank(folder.getChildFile("defaultLayout.ala"))) return;
  buildBuiltInLayouts();
}

bool SpeakersManager::loadDefaultBank(const juce::File& file) {
  return file.existsAsFile() && loadAllSpeakersSet(file, currentIndex);
}

void SpeakersManager::initSetToDefault(int slot, int n) {
  if (!isSlot(slot)) return;
  names[slot] = buildDefaultSpeakerSet(slots[slot], n);
}

int SpeakersManager::getBestSetForChannels(int n) const {
  int best = -1;
  for (int slot = 0; slot < numSlots; ++slot) {
    const int count = slots[slot].count;
    if (count == n) return slot;
    // Strictly greater keeps the first of equal counts. With counts 1, 2, 4, 5, 8 and n = 6 the
    // result is slot 3.
    if (count <= n && (best < 0 || count > slots[best].count)) best = slot;
  }
  return std::max(best, 0);
}

void SpeakersManager::setNumChannels(int n) {
  maxChannels = n;
  currentIndex = getBestSetForChannels(n);
  // A copy, so that cutting the count leaves the slot whole: if every slot holds 4 or more
  // speakers and n is 2, slot 0 keeps its count and currentSet gets 2.
  SpeakerSets chosen = slots[currentIndex];
  // No slot fits: the current layout still may not hold more speakers than there are channels.
  chosen.count = std::clamp(chosen.count, 0, std::max(n, 0));
  setCurrentSet(chosen);
}

bool SpeakersManager::setSpeakersSet(int index) {
  if (!isSlot(index) || slots[index].count > maxChannels) return false;
  setCurrentSpeakersSet(index);
  return true;
}

void SpeakersManager::setCurrentSpeakersSet(int index) {
  if (!isSlot(index)) return;
  currentIndex = index;
  setCurrentSet(slots[index]);
}

bool SpeakersManager::speakerSetNotAllowed(int index) const {
  return getNumSpeakersInSet(index) > maxChannels;
}

int SpeakersManager::getNumSpeakersInSet(int index) const {
  return isSlot(index) ? slots[index].count : 0;
}

std::array<bool, SpeakersManager::numSlots> SpeakersManager::getActiveList() const {
  std::array<bool, numSlots> active{};
  for (int slot = 0; slot < numSlots; ++slot) active[slot] = slots[slot].count <= maxChannels;
  return active;
}

const SpeakerSets& SpeakersManager::getSpeakersSet(int index) const {
  return isSlot(index) ? slots[index] : emptySet();
}

juce::String SpeakersManager::getSpeakersSetName(int index) const {
  return isSlot(index) ? names[index] : juce::String();
}

void SpeakersManager::setSpeakersSetName(int index, const juce::String& name) {
  if (isSlot(index)) names[index] = name;
}

bool SpeakersManager::saveCurrentSpeakersSet(const juce::String& name, int index) {
  if (!isSlot(index)) return false;
  // The editor changes currentSet in place, past setCurrentSet, so the published count is brought
  // up to date here.
  currentCount.store(currentSet.count, std::memory_order_relaxed);
  slots[index] = currentSet;
  names[index] = name;
  return true;
}

bool SpeakersManager::setSpeakersSet(int index, const SpeakerSets& record, bool shortForm) {
  if (!isSlot(index)) return false;
  // Starting from the slot's own layout lets the short form, which overwrites 1796 bytes, leave
  // records 33 to 64 as they were.
  SpeakerSets checked = slots[index];
  const size_t bytes = shortForm ? SpeakerSets::shortFormBytes : sizeof(SpeakerSets);
  std::memcpy(&checked, &record, bytes);
  if (!acceptSpeakerSet(checked,
                        shortForm ? SpeakerSets::shortFormSpeakers : SpeakerSets::maxSpeakers))
    return false;
  slots[index] = checked;
  return true;
}

void SpeakersManager::copy(const SpeakersManager& other) {
  // The selection, currentSet and channel limit of this manager stay as they are.
  slots = other.slots;
  names = other.names;
}

void SpeakersManager::copySet(int from, int to) {
  if (!isSlot(from) || !isSlot(to)) return;
  slots[to] = slots[from];
  names[to] = names[from];
}

void SpeakersManager::moveSet(int from, int to) {
  if (!isSlot(from) || !isSlot(to)) return;
  if (from < to) {
    // From 2 to 5: old 3, 4, 5 land in 2, 3, 4 and old 2 in 5.
    std::rotate(slots.begin() + from, slots.begin() + from + 1, slots.begin() + to + 1);
    std::rotate(names.begin() + from, names.begin() + from + 1, names.begin() + to + 1);
  } else {
    // From 5 to 2: old 5 lands in 2 and old 2, 3, 4 in 3, 4, 5. Equal positions rotate nothing.
    std::rotate(slots.begin() + to, slots.begin() + from, slots.begin() + from + 1);
    std::rotate(names.begin() + to, names.begin() + from, names.begin() + from + 1);
  }
}

void SpeakersManager::exchangeSet(int a, int b) {
  if (!isSlot(a) || !isSlot(b)) return;
  std::swap(slots[a], slots[b]);
  std::swap(names[a], names[b]);
}

void SpeakersManager::speakersSetModified() {
  currentIndex = 0;
  slots[0] = currentSet;
  names[0] = "User";
}

void SpeakersManager::setCenterOfGravity(int slot) {
  if (!isSlot(slot) || slots[slot].count <= 0) return;
  centre = speakerSetCentroid(slots[slot]);
}

void SpeakersManager::translateSpeakersSet(int slot, float dx, float dy, float dz) {
  if (!isSlot(slot) || slots[slot].count <= 0) return;
  centre = speakerSetCentroid(slots[slot]);
  translateSpeakerSet(slots[slot], dx, dy, dz);
}

void SpeakersManager::resizeSpeakersSet(int slot, float factor, int mode) {
  if (!isSlot(slot) || slots[slot].count <= 0) return;
  centre = speakerSetCentroid(slots[slot]);
  resizeSpeakerSet(slots[slot], factor, mode);
}

void SpeakersManager::rotateSpeakersSet(int slot, float a, float b) {
  if (!isSlot(slot) || slots[slot].count <= 0) return;
  centre = speakerSetCentroid(slots[slot]);
  rotateSpeakerSet(slots[slot], a, b);
}

void SpeakersManager::centerSpeakersSet(int slot) {
  if (!isSlot(slot) || slots[slot].count <= 0) return;
  centre = speakerSetCentroid(slots[slot]);
  // A centroid at x = 0.7 gives dx = -0.2. The move points towards the room's centre, so
  // translateSpeakerSet does not refuse it.
  translateSpeakerSet(slots[slot], 0.5f - centre[0], 0.5f - centre[1], 0.5f - centre[2]);
}

// One speaker more or fewer keeps the others in place; a larger step rebuilds the slot and its
// name. From 4, n = 5 adds one at the end, n = 3 drops the last and n = 8 builds the default
// layout.
void SpeakersManager::changeNumChannels(int slot, int n) {
  if (!isSlot(slot)) return;
  SpeakerSets& set = slots[slot];
  n = std::clamp(n, 0, static_cast<int>(SpeakerSets::maxSpeakers));
  if (n == set.count + 1) {
    set.count = n;
    speakerPoint& added = set.speakers[n - 1];
    added.x = 0.5f;
    added.y = 0.5f;
    added.weight = 1.0f;
  } else if (n == set.count - 1) {
    set.count = n;
  } else if (n != set.count) {
    initSetToDefault(slot, n);
  }
}

void SpeakersManager::setPrompts(Prompts newPrompts) { prompts = std::move(newPrompts); }
