#pragma once

#include "IOConfig.h"
#include "SpeakersManager.h"
#include "ValueUnits.h"
#include "Vortane.h"

// A restored layout that the channel count of the moment refused (hosts restore a project
// before they tell the plug-in its bus), with the routing saved beside it. The next
// prepareToPlay applies both when the host's bus carries the layout.
struct Vortane::PendingRestore {
  float layout = 0.0f;
  IOConfig::Table input = IOConfig::identity();
  IOConfig::Table output = IOConfig::identity();

  bool fits(const SpeakersManager& manager, int channels) const {
    return manager.getNumSpeakersInSet(FloatToIndexPopup(layout, SpeakersManager::numSlots)) <=
           channels;
  }
  void restoreRouting(IOConfig& routing) const { routing.setTables(input, output); }
};
