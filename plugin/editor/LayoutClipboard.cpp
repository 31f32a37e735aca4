/*
 * Converts speaker layouts to clipboard text and back. Copying puts a heading before the manager's
 * XML; pasting splits the text into documents again, finds each one's speaker count and hands the
 * documents to SpeakersManager::setXMLString. Both paste functions finish their checks of the text
 * before the first slot is written, and they compare speaker counts for the active slot, whose
 * count may not change.
 */
#include "LayoutClipboard.h"

#include <optional>

#include "SpeakerLayoutXml.h"

namespace LayoutClipboard {

namespace {

const char* const kOneLayout = "One Layout";
const char* const kAllLayouts = "All Layouts";
const char* const kDocumentStart = "<?xml";
const char* const kDocumentEnd = "</Speakers>";

// The speaker count of a whole document the manager would take, nullopt for any other text (a
// document cut short, whose end tag is missing, among them).
std::optional<int> speakerCountOf(const juce::String& document) {
  // The end tag is tested apart from the manager's own check, with trailing white space allowed.
  // Both tests must stay ahead of the parse, because its result is dereferenced without a further
  // test.
  if (!document.trimEnd().endsWith(kDocumentEnd) || !SpeakersManager::isLayoutStringValid(document))
    return std::nullopt;
  const auto element = SpeakerLayoutXml::parse(document);
  const auto layout =
      SpeakerLayoutXml::readLayout(*element, {}, SpeakerLayoutXml::singleLayoutRules);
  return layout ? std::optional<int>(layout->set.count) : std::nullopt;
}

// Slots count from 0 in the code and from 1 in the message, so activeSlot 4 is reported as "Slot
// 5".
juce::String lockedRefusal(int activeSlot, int count, int activeCount) {
  return "Slot " + juce::String(activeSlot + 1) + " is the active layout (" +
         juce::String(activeCount) + " channels): it cannot take a layout of " +
         juce::String(count) + " channels";
}

}  // namespace

Kind kindOf(const juce::String& text) {
  if (text.startsWith(kOneLayout)) return Kind::oneLayout;
  if (text.startsWith(kAllLayouts)) return Kind::allLayouts;
  return Kind::none;
}

juce::String oneLayoutText(const SpeakersManager& speakers, int slot) {
  return juce::String(kOneLayout) + "\n" + speakers.getXMLString(slot);
}

juce::String allLayoutsText(const SpeakersManager& speakers) {
  juce::String text(kAllLayouts);
  text << "\n";
  // No separator is written between slots; documentsOf finds the borders by the start and end
  // markers alone.
  for (int slot = 0; slot < SpeakersManager::numSlots; ++slot) text << speakers.getXMLString(slot);
  return text;
}

juce::StringArray documentsOf(const juce::String& text) {
  juce::StringArray documents;
  int start = text.indexOf(kDocumentStart);
  while (start >= 0) {
    // The end is searched from the current start, and the next start from behind that end, so text
    // between documents, such as the heading or a line break, is dropped.
    const int end = text.indexOf(start, kDocumentEnd);
    if (end < 0) {
      // An unterminated document takes the whole rest of the text. Keeping it makes it count as a
      // document, so speakerCountOf can reject it rather than have it vanish unnoticed.
      documents.add(text.substring(start));
      break;
    }
    const int after = end + static_cast<int>(strlen(kDocumentEnd));
    documents.add(text.substring(start, after));
    start = text.indexOf(after, kDocumentStart);
  }
  return documents;
}

juce::String oneLayoutTitle(const juce::String& text) {
  const int start = text.indexOf(kDocumentStart);
  return start < 0 ? juce::String() : SpeakersManager::getLayoutStringTitle(text.substring(start));
}

PasteResult pasteOneLayout(SpeakersManager& speakers, const juce::String& text, int slot,
                           int activeSlot) {
  PasteResult result;
  const juce::StringArray documents = documentsOf(text);
  // With no document or more than one, the empty string stands in. It lacks the end tag, so
  // speakerCountOf gives nullopt and the paste is refused below.
  const juce::String document = documents.size() == 1 ? documents[0] : juce::String();
  const auto count = speakerCountOf(document);
  if (kindOf(text) != Kind::oneLayout || !count) {
    result.refusal = "The clipboard holds no valid layout";
    return result;
  }
  if (slot == activeSlot && *count != speakers.getNumSpeakersInSet(slot)) {
    result.refusal = lockedRefusal(slot, *count, speakers.getNumSpeakersInSet(slot));
    return result;
  }
  if (speakers.setXMLString(document, slot)) result.pastedSlots.add(slot);
  return result;
}

PasteResult pasteAllLayouts(SpeakersManager& speakers, const juce::String& text, int activeSlot) {
  PasteResult result;
  const juce::StringArray documents = documentsOf(text);
  std::vector<int> counts;
  for (const auto& document : documents) {
    const auto count = speakerCountOf(document);
    // Stopping at the first bad document leaves counts shorter than documents, which the size test
    // below turns into a refusal. If document 5 of 32 is bad, counts ends with 4 entries and no
    // slot is touched.
    if (!count) break;
    counts.push_back(*count);
  }
  if (kindOf(text) != Kind::allLayouts || documents.size() != SpeakersManager::numSlots ||
      static_cast<int>(counts.size()) != SpeakersManager::numSlots) {
    result.refusal = "The clipboard holds no valid bank of " +
                     juce::String(SpeakersManager::numSlots) + " layouts";
    return result;
  }
  for (int slot = 0; slot < SpeakersManager::numSlots; ++slot) {
    const int count = counts[static_cast<size_t>(slot)];
    // A mismatch skips this slot alone, so the result can carry both pasted slots and a refusal.
    if (slot == activeSlot && count != speakers.getNumSpeakersInSet(slot)) {
      result.refusal = lockedRefusal(slot, count, speakers.getNumSpeakersInSet(slot));
      continue;
    }
    if (speakers.setXMLString(documents[slot], slot)) result.pastedSlots.add(slot);
  }
  return result;
}

}  // namespace LayoutClipboard
