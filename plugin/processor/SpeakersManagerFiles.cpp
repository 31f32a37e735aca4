// The layout XML operations of SpeakersManager: texts, single-layout files and bank files.

#include <juce_gui_basics/juce_gui_basics.h>

#include "DataFolders.h"
#include "SpeakerLayoutXml.h"
#include "SpeakersManager.h"

namespace {

const juce::String layoutTag = "Speakers";
const juce::String bankTag = "SpeakerSet";

// Null, which parse returns for a refused text, gives false, so callers may dereference the
// element once this is true.
bool isLayoutElement(const juce::XmlElement* element) {
  return element != nullptr && element->hasTagName(layoutTag);
}

}  // namespace

SpeakersManager::Prompts SpeakersManager::defaultPrompts() {
  Prompts defaults;
  defaults.alert = [](const juce::String& title, const juce::String& message) {
    juce::NativeMessageBox::showAsync(juce::MessageBoxOptions()
                                          .withIconType(juce::MessageBoxIconType::WarningIcon)
                                          .withTitle(title)
                                          .withMessage(message)
                                          .withButton("OK"),
                                      nullptr);
  };
  // showAsync returns before the user has chosen, so the callback keeps its own copy of answer.
  defaults.ask = [](const juce::String& title, const juce::String& message,
                    const juce::String& yesButton, const juce::String& noButton,
                    std::function<void(bool)> answer) {
    // With two buttons JUCE reports the first as 1 and the second as 0.
    juce::NativeMessageBox::showAsync(juce::MessageBoxOptions()
                                          .withIconType(juce::MessageBoxIconType::WarningIcon)
                                          .withTitle(title)
                                          .withMessage(message)
                                          .withButton(yesButton)
                                          .withButton(noButton),
                                      [answer](int result) { answer(result == 1); });
  };
  return defaults;
}

juce::String SpeakersManager::getDefaultLayoutFolder() {
  return DataFolders::layoutFolder().getFullPathName();
}

juce::String SpeakersManager::getXMLString(int index) const {
  if (!isSlot(index)) return {};
  return SpeakerLayoutXml::layoutToText(slots[index], names[index]);
}

// Writes the slot only after the root and all values have passed. The slot's own layout is the
// base, so going from 8 speakers to 4 leaves records 5 to 8 as they were. currentSet is not
// refreshed.
bool SpeakersManager::setXMLString(const juce::String& text, int index) {
  if (!isSlot(index)) return false;
  const auto element = SpeakerLayoutXml::parse(text);
  if (!isLayoutElement(element.get())) return false;
  const auto layout =
      SpeakerLayoutXml::readLayout(*element, slots[index], SpeakerLayoutXml::singleLayoutRules);
  if (!layout) return false;
  slots[index] = layout->set;
  names[index] = layout->name;
  return true;
}

bool SpeakersManager::isLayoutStringValid(const juce::String& text) {
  // Valid means that setXMLString would take it, values included.
  const auto element = SpeakerLayoutXml::parse(text);
  // The base only supplies records beyond the new count, so an empty one gives the same verdict as
  // a real slot.
  return isLayoutElement(element.get()) &&
         SpeakerLayoutXml::readLayout(*element, {}, SpeakerLayoutXml::singleLayoutRules);
}

// Looks at the root alone, so a title may come from a text that setXMLString refuses for its
// values.
juce::String SpeakersManager::getLayoutStringTitle(const juce::String& text) {
  const auto element = SpeakerLayoutXml::parse(text);
  return isLayoutElement(element.get()) ? element->getStringAttribute("name") : juce::String();
}

bool SpeakersManager::saveXMLSpeakersSet(const juce::File& file, int index) const {
  if (!isSlot(index)) return false;
  return SpeakerLayoutXml::layoutToXml(slots[index], names[index])->writeTo(file);
}

bool SpeakersManager::loadXMLSpeakersSet(const juce::File& file, int index, int check) {
  if (!isSlot(index)) return false;
  const auto element = SpeakerLayoutXml::parseFile(file);
  if (!isLayoutElement(element.get())) return false;
  const auto layout =
      SpeakerLayoutXml::readLayout(*element, slots[index], SpeakerLayoutXml::singleLayoutRules);
  if (!layout) return false;
  const int count = layout->set.count;
  // The comparison is with slot check, while the layout goes to slot index; a check of -1 skips
  // the test. With 4 speakers in the active slot, a file with 5 is refused before anything is
  // written.
  if (isSlot(check) && check == currentIndex && count != slots[check].count) {
    prompts.alert("Import layout", "Cannot import \"" + file.getFileNameWithoutExtension() +
                                       "\" (" + juce::String(count) + " channels)\n" +
                                       "in active layout (" + juce::String(slots[check].count) +
                                       " channels) : \n" + "different number of channels");
    return false;
  }
  slots[index] = layout->set;
  names[index] = layout->name;
  return true;
}

bool SpeakersManager::saveAllSpeakersSet(const juce::File& file) const {
  juce::XmlElement bank(bankTag);
  // Slots without speakers are written too: the position among the children is the slot number,
  // and loadAllSpeakersSet accepts exactly 32. release hands each element to bank, which then owns
  // it.
  for (int slot = 0; slot < numSlots; ++slot)
    bank.addChildElement(SpeakerLayoutXml::layoutToXml(slots[slot], names[slot]).release());
  return bank.writeTo(file);
}

bool SpeakersManager::loadAllSpeakersSet(const juce::File& file, int current) {
  const auto bank = SpeakerLayoutXml::parseFile(file);
  // The count leaves out text, as the loop below does, so layouts ends with exactly 32 entries and
  // indexing it by slot stays in range.
  if (bank == nullptr || !bank->hasTagName(bankTag) ||
      SpeakerLayoutXml::countSpeakerElements(*bank) != numSlots)
    return false;

  // Every layout is read and checked before any slot changes.
  std::vector<NamedSpeakerSet> layouts;
  for (const auto* child : bank->getChildIterator()) {
    if (child->isTextElement()) continue;
    // layouts.size() is the slot this child will fill, so the records beyond its count come from
    // that same slot.
    auto layout =
        SpeakerLayoutXml::readLayout(*child, slots[layouts.size()], SpeakerLayoutXml::bankRules);
    if (!layout) return false;
    layouts.push_back(std::move(*layout));
  }

  const bool asks = isSlot(current);
  // Without a current slot the count is never compared, so the 1 has no effect.
  const int referenceCount = asks ? slots[current].count : 1;
  for (int slot = 0; slot < numSlots; ++slot) {
    // With 2 speakers in current slot 1 and 4 in the bank's layout for it, the other 31 slots
    // change now and slot 1 waits for the answer.
    if (asks && slot == current && layouts[slot].set.count != referenceCount) continue;
    slots[slot] = layouts[slot].set;
    names[slot] = layouts[slot].name;
  }
  if (asks && layouts[current].set.count != referenceCount) {
    const NamedSpeakerSet& layout = layouts[current];
    const juce::String message =
        "Layout \"" + layout.name + "\" (" + juce::String(layout.set.count) + " channels)" +
        " on slot " + juce::String(current + 1) + "\nis not compatible with the current layout (" +
        juce::String(referenceCount) + " channels)" + "\n\nDo you want to load it ?";
    // The answer may come after the manager is gone (the layout editor closed meanwhile).
    juce::WeakReference<SpeakersManager> self(this);
    // The callback holds a copy of layout, because layouts ends with this call while the answer
    // may come later.
    prompts.ask("Load All Layout", message, "Load it !", "Don't Load",
                [self, current, layout](bool load) {
                  // self turns null once the manager is destroyed; declining keeps the slot's old
                  // layout and name.
                  if (self == nullptr || !load) return;
                  self->slots[current] = layout.set;
                  self->names[current] = layout.name;
                });
  }
  // True means that the bank was accepted; the question about the current slot may still be open.
  return true;
}

bool SpeakersManager::SaveDefaultSpeakersSet() const {
  const juce::File folder(getDefaultLayoutFolder());
  // The folder has to exist before the bank can be written into it. The file is the one
  // initSpeakersSets tries first.
  return folder.createDirectory() &&
         saveAllSpeakersSet(folder.getChildFile("defaultUserLayout.ala"));
}
