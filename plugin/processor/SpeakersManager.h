#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <functional>

#include "SpeakerSets.h"

// The 32 speaker-layout slots with their names, the working copy of the current layout
// (`currentSet`), the built-in layouts, the choice of the best layout for a channel count, the
// geometric edits of the layout editor and the layout XML files.
//
// Threads: the manager has no lock. Everything is called from one thread at a time: the message
// thread (editor, state restore, start-up) or the thread that delivers a layout change; the
// processor keeps those apart, and the renderer copies what it needs of `getCurrentSet` while
// it places its sources. Only `getCurrentSpeakerCount` may be called from any thread, the audio
// thread included. The file operations and their prompts belong to the message thread.
//
// Slot indexes are 0..31; an operation given another index changes nothing (and returns false
// or 0 where it returns something).
class SpeakersManager {
 public:
  static constexpr int numSlots = 32;

  // How the file operations show their alert and their question. The default shows JUCE's
  // asynchronous native boxes; tests and the editor may supply their own. `answer` is called
  // at most once, on the message thread, with true for the first button.
  struct Prompts {
    std::function<void(const juce::String& title, const juce::String& message)> alert;
    std::function<void(const juce::String& title, const juce::String& message,
                       const juce::String& yesButton, const juce::String& noButton,
                       std::function<void(bool yes)> answer)>
        ask;
  };

  // Loads the user's default bank, else the factory bank, else builds the built-in layouts,
  // and selects the best layout for 2 channels. The argument has no lasting effect.
  explicit SpeakersManager(int channels = 2);
  ~SpeakersManager();
  SpeakersManager(const SpeakersManager&) = delete;
  SpeakersManager& operator=(const SpeakersManager&) = delete;

  // Slots from the default bank files, or the built-in layouts when neither loads.
  void initSpeakersSets();
  // The built-in layout for n speakers (at most 64): Mono, Front Stereo, Quadraphonic,
  // 5 Channels, Octophonic, or a ring named "<n> Channels".
  void initSetToDefault(int slot, int n);

  // The first slot with exactly n speakers, else the first with the most speakers not above n,
  // else slot 0.
  int getBestSetForChannels(int n) const;
  // The current layout must fit n channels: the best slot for n becomes current. When no slot
  // fits, slot 0 becomes current and `currentSet` holds its first n speakers.
  void setNumChannels(int n);
  int getMaxChannels() const { return maxChannels; }
  // false, nothing changed, when the slot holds more speakers than the channel count.
  bool setSpeakersSet(int index);
  void setCurrentSpeakersSet(int index);
  bool speakerSetNotAllowed(int index) const;
  int getNumSpeakersInSet(int index) const;
  std::array<bool, numSlots> getActiveList() const;

  const SpeakerSets& getCurrentSet() const { return currentSet; }
  // The editor edits the current set in place and then stores it with saveCurrentSpeakersSet.
  SpeakerSets& getCurrentSetForEditing() { return currentSet; }
  int getCurrentIndex() const { return currentIndex; }
  // The speaker count of `currentSet`; any thread.
  int getCurrentSpeakerCount() const noexcept {
    return currentCount.load(std::memory_order_relaxed);
  }

  // A slot's layout and name. An index outside 0..31 gives an empty layout and name.
  const SpeakerSets& getSpeakersSet(int index) const;
  juce::String getSpeakersSetName(int index) const;
  void setSpeakersSetName(int index, const juce::String& name);
  bool saveCurrentSpeakersSet(const juce::String& name, int index);
  // A layout record from outside (the saved state), the full or the short form; checked and
  // cleaned by acceptSpeakerSet. false, the slot unchanged, when it is refused. `currentSet`
  // is not touched.
  bool setSpeakersSet(int index, const SpeakerSets& record, bool shortForm);

  void copy(const SpeakersManager& other);
  void copySet(int from, int to);
  // The slots between the two positions shift by one towards the old position.
  void moveSet(int from, int to);
  void exchangeSet(int a, int b);
  // The current set becomes slot 0, named "User", and slot 0 becomes current.
  void speakersSetModified();

  // Geometric edits of a slot (not of `currentSet`); a slot without speakers is not changed.
  void setCenterOfGravity(int slot);
  std::array<float, 3> getCentre() const { return centre; }
  void translateSpeakersSet(int slot, float dx, float dy, float dz);
  // mode 0 scales all three axes, 1 x only, 2 z only, 3 y only.
  void resizeSpeakersSet(int slot, float factor, int mode);
  // Radians: b turns (y, z), then a turns (x, y), both about the centroid.
  void rotateSpeakersSet(int slot, float a, float b);
  void centerSpeakersSet(int slot);
  void changeNumChannels(int slot, int n);

  // Layout XML: one layout ("Speakers") as text or file (.lay), all slots ("SpeakerSet") as a
  // bank file (.ala). Every read is checked before anything changes: a text or file that does
  // not parse, has the wrong root, the wrong number of layouts or a non-finite value gives
  // false and leaves every slot as it was. A failed write gives false.
  juce::String getXMLString(int index) const;
  bool setXMLString(const juce::String& text, int index);
  // true when setXMLString would take the text.
  static bool isLayoutStringValid(const juce::String& text);
  static juce::String getLayoutStringTitle(const juce::String& text);
  bool saveXMLSpeakersSet(const juce::File& file, int index) const;
  // With `check` the current slot and a speaker count different from that slot's, the layout
  // is refused with the "Import layout" alert.
  bool loadXMLSpeakersSet(const juce::File& file, int index, int check);
  bool saveAllSpeakersSet(const juce::File& file) const;
  // When `current` is not -1 and the bank's layout for that slot has another speaker count,
  // every other slot is loaded at once and the user is asked about that one; it is loaded
  // later, on the answer "Load it !".
  bool loadAllSpeakersSet(const juce::File& file, int current);
  bool SaveDefaultSpeakersSet() const;
  static juce::String getDefaultLayoutFolder();

  void setPrompts(Prompts prompts);
  static Prompts defaultPrompts();

 private:
  bool isSlot(int index) const { return index >= 0 && index < numSlots; }
  void setCurrentSet(const SpeakerSets& set);
  bool loadDefaultBank(const juce::File& file);
  void buildBuiltInLayouts();

  int maxChannels = 2;
  std::array<SpeakerSets, numSlots> slots{};
  std::array<juce::String, numSlots> names;
  SpeakerSets currentSet{};
  std::atomic<int> currentCount{0};
  int currentIndex = -1;
  std::array<float, 3> centre{};
  Prompts prompts;

  JUCE_DECLARE_WEAK_REFERENCEABLE(SpeakersManager)
};
