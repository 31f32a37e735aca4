/*
 * Connects the list of layout slots to the layout editor and gives it a copy and paste menu. Row
 * texts and clicks go to the owner, which must be set before they have an effect. A right-click
 * builds the menu from the clipboard text, and the chosen item then works on the owner's working
 * speakers through LayoutClipboard.
 */
#include "LayoutListComponent.h"

#include "EditLayout3DComponent.h"
#include "EditorMenus.h"
#include "LayoutClipboard.h"

LayoutListComponent::Clipboard LayoutListComponent::systemClipboard() {
  return {[] { return juce::SystemClipboard::getTextFromClipboard(); },
          [](const juce::String& text) { juce::SystemClipboard::copyTextToClipboard(text); }};
}

LayoutListComponent::LayoutListComponent() : MyListComponent("layout list") {}

juce::String LayoutListComponent::getStringToPaint(int row) {
  return owner != nullptr ? owner->getRowString(row) : juce::String();
}

void LayoutListComponent::setItemClicked(int row) {
  if (owner != nullptr) owner->setItemClicked(row);
}

void LayoutListComponent::selectRow(int row) {
  selectedRow = row;
  getListBox().selectRow(row);
  getListBox().repaint();
}

void LayoutListComponent::listBoxItemClicked(int row, const juce::MouseEvent& e) {
  // The base class handles the click before the menu is built, since the menu's items refer to
  // selectedRow and not to row.
  MyListComponent::listBoxItemClicked(row, e);
  if (e.mods.isRightButtonDown())
    showEditorMenu(buildMenu(), this, &LayoutListComponent::menuItemChosen, copyLayout);
}

juce::PopupMenu LayoutListComponent::buildMenu() {
  juce::PopupMenu menu;
  menu.addItem(copyLayout, "Copy '" + getStringToPaint(selectedRow) + "'");
  menu.addItem(copyAllLayouts, "Copy all layouts");
  // Kept as a member because the menu answers later through menuItemChosen; the title shown in the
  // menu and the text pasted are then the same, even if the clipboard changes in between.
  clipboardText = clipboard.read ? clipboard.read() : juce::String();
  switch (LayoutClipboard::kindOf(clipboardText)) {
    case LayoutClipboard::Kind::oneLayout:
      menu.addSeparator();
      menu.addItem(paste, "Paste '" + LayoutClipboard::oneLayoutTitle(clipboardText) + "'");
      break;
    case LayoutClipboard::Kind::allLayouts:
      menu.addSeparator();
      menu.addItem(paste, "Paste All Layouts");
      break;
    case LayoutClipboard::Kind::none:
      break;
  }
  // The menu does not own the look and feel, which is a member here and lasts as long as this
  // component.
  menu.setLookAndFeel(&menuLookAndFeel);
  return menu;
}

void LayoutListComponent::menuItemChosen(int menuId) {
  // JUCE reports 0 for a menu dismissed without a choice.
  if (owner == nullptr || menuId == 0) return;
  SpeakersManager& speakers = owner->getWorkingSpeakers();
  if (menuId == copyLayout && clipboard.write) {
    clipboard.write(LayoutClipboard::oneLayoutText(speakers, selectedRow));
  } else if (menuId == copyAllLayouts && clipboard.write) {
    clipboard.write(LayoutClipboard::allLayoutsText(speakers));
  } else if (menuId == paste) {
    const bool bank = LayoutClipboard::kindOf(clipboardText) == LayoutClipboard::Kind::allLayouts;
    const auto result =
        bank ? LayoutClipboard::pasteAllLayouts(speakers, clipboardText, owner->getActiveSlot())
             : LayoutClipboard::pasteOneLayout(speakers, clipboardText, selectedRow,
                                               owner->getActiveSlot());
    // Runs after a refusal too, because a bank may be pasted in part: 31 slots can change while
    // the active one is refused. The alert comes last, once the list is up to date.
    owner->setItemClicked(selectedRow);
    repaint();
    if (result.refusal.isNotEmpty()) owner->alert("Paste layout", result.refusal);
  }
}
