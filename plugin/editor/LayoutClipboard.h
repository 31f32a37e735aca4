#pragma once

#include <juce_core/juce_core.h>

#include "SpeakersManager.h"

// The clipboard text of speaker layouts: "One Layout\n" followed by one slot's layout document
// (root "Speakers"), or "All Layouts\n" followed by the documents of the 32 slots one after the
// other. A text is recognised by its first words; within it a document runs from "<?xml" to
// its "</Speakers>".
//
// Pasting is checked like a file: every document must be a whole layout the manager accepts (no
// garbage, no document cut short, no non-finite coordinates), a "One Layout" text must hold
// exactly one and a bank exactly 32 of them, or nothing changes;
// the active slot, whose speaker count is locked while the layout editor is open, takes
// only a layout of its own speaker count. Message thread.
namespace LayoutClipboard {

enum class Kind { none, oneLayout, allLayouts };

Kind kindOf(const juce::String& text);

juce::String oneLayoutText(const SpeakersManager& speakers, int slot);
juce::String allLayoutsText(const SpeakersManager& speakers);

// The documents of a clipboard text in order; a last document without its end is kept as it
// stands (and is then refused).
juce::StringArray documentsOf(const juce::String& text);

// The name of the layout a "One Layout" text holds, empty when it holds none.
juce::String oneLayoutTitle(const juce::String& text);

struct PasteResult {
  // Slots that took a pasted layout.
  juce::Array<int> pastedSlots;
  // Why something was not pasted, for the user; empty when everything was.
  juce::String refusal;
};

// One layout into `slot`. `activeSlot` is the locked slot (-1 for none).
PasteResult pasteOneLayout(SpeakersManager& speakers, const juce::String& text, int slot,
                           int activeSlot);
// A whole bank. When the active slot's layout has another speaker count, that slot keeps its
// layout and every other slot is pasted.
PasteResult pasteAllLayouts(SpeakersManager& speakers, const juce::String& text, int activeSlot);

}  // namespace LayoutClipboard
