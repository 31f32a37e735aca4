#pragma once

#include <gtest/gtest.h>

#include "MyEffect.h"
#include "TemporaryDataFolder.h"
#include "VersionSettings.h"

// For tests that construct processors: the data folders in a temporary folder, the update
// check's server at `server` (by default a closed port on 127.0.0.1, so that a check that starts
// touches nothing), and no check done yet in this process. With `asPlugin`, processors made
// meanwhile take themselves for VST3 plug-ins, which check for updates; others never do.
class EffectSandbox {
 public:
  explicit EffectSandbox(const juce::String& server = "http://127.0.0.1:9", bool asPlugin = false) {
    if (asPlugin)
      juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_VST3);
    {
      const auto settings = VersionSettings::get();
      settings->getProps().setValue("versionServer", server);
      settings->save();
    }
    MyEffect::versionChecked.store(false);
  }

  ~EffectSandbox() {
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
  }

  const juce::File& getRoot() const { return folder.getRoot(); }

 private:
  TemporaryDataFolder folder;
};
