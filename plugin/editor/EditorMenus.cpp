/*
 * Adds the camera preset items to a popup menu and turns a chosen id back into its preset, both
 * working from one set of ids.
 */
#include "EditorMenus.h"

namespace {

enum PresetItem { kTopView = 5, kFrontView = 6, k3DView = 10 };

}  // namespace

void addCameraPresetItems(juce::PopupMenu& menu) {
  menu.addSeparator();
  menu.addItem(kTopView, "Top view");
  menu.addItem(kFrontView, "Front view");
  menu.addItem(k3DView, "3D view");
}

int cameraPresetOfMenuItem(int menuId) {
  switch (menuId) {
    case kTopView:
      return 0;
    case kFrontView:
      return 1;
    case k3DView:
      return 2;
    default:
      return -1;
  }
}
