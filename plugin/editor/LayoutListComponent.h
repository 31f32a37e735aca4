#pragma once

#include <functional>

#include "HouseMenuLookAndFeel.h"
#include "MyListComponent.h"

class EditLayout3DComponent;

// The layout editor's list of the 32 slot names of its working copy. A click makes the row the
// edited slot; a row dropped on another is moved there ("Drag <row>") or copied with shift
// ("Copy <row>"); a right-click also opens a menu that copies the row's layout or the whole bank
// to the clipboard and pastes such a text back (see LayoutClipboard).
//
// The menu is built apart from showing it: buildMenu() reads the clipboard once and
// menuItemChosen() acts on that reading.
//
// Thread: message thread.
class LayoutListComponent : public MyListComponent {
 public:
  // The system clipboard, or a stand-in for tests.
  struct Clipboard {
    std::function<juce::String()> read;
    std::function<void(const juce::String&)> write;
  };
  static Clipboard systemClipboard();

  enum MenuId { copyLayout = 1, copyAllLayouts = 2, paste = 3 };

  LayoutListComponent();

  void setOwner(EditLayout3DComponent* newOwner) { owner = newOwner; }
  void setClipboard(Clipboard newClipboard) { clipboard = std::move(newClipboard); }

  void listBoxItemClicked(int row, const juce::MouseEvent&) override;
  juce::String getStringToPaint(int row) override;
  void setItemClicked(int row) override;

  // Selects the row in the list box too, deselecting the others and scrolling it into view.
  void selectRow(int row);

  juce::PopupMenu buildMenu();
  void menuItemChosen(int menuId);

 private:
  EditLayout3DComponent* owner = nullptr;
  Clipboard clipboard = systemClipboard();
  juce::String clipboardText;
  HouseMenuLookAndFeel menuLookAndFeel;
};
