#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The popup menus of the editor's views, panels and lists, all asynchronous (no modal loops in
// a plug-in under JUCE 7).

// Shows `menu` at the pointer (or under `target`) with `visibleItem` scrolled into view, no
// minimum width, at most 4 columns and items 15 pixels high; the owner's `answer` gets the chosen
// item's id, 0 when the menu was dismissed, unless the owner was deleted meanwhile.
template <typename Owner>
void showEditorMenu(juce::PopupMenu menu, Owner* owner, void (Owner::*answer)(int), int visibleItem,
                    juce::Component* target = nullptr) {
  auto options = juce::PopupMenu::Options()
                     .withItemThatMustBeVisible(visibleItem)
                     .withMinimumWidth(0)
                     .withMaximumNumColumns(4)
                     .withStandardItemHeight(15);
  if (target != nullptr) options = options.withTargetComponent(target);
  menu.showMenuAsync(options,
                     [safe = juce::Component::SafePointer<Owner>(owner), answer](int result) {
                       if (auto* alive = safe.getComponent()) (alive->*answer)(result);
                     });
}

// The 3D views' separator and camera presets: "Top view" (id 5), "Front view" (6), "3D view"
// (10).
void addCameraPresetItems(juce::PopupMenu& menu);
// The preset (0, 1 or 2) an item of addCameraPresetItems stands for, -1 for any other id.
int cameraPresetOfMenuItem(int menuId);
