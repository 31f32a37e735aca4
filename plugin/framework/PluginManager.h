#pragma once

#include <juce_events/juce_events.h>

#include <vector>

// The process-wide registry of live processor instances. Every processor holds a
// juce::SharedResourcePointer<PluginManager>: the first creates the manager, the last one to let
// go deletes it. sendMessages sends one change message, which every registered instance receives
// as changeListenerCallback on the message thread.
//
// Threads: addPlugin and removePlugin may run on any thread but the audio thread (a VST3 host may
// build and delete processors on its own thread while the plug-in's message thread runs). They
// hold the registry's lock for the list and JUCE's message-manager lock for the change-listener
// registration, as JUCE requires; an instance removed has no callback running and none to come.
class PluginManager : public juce::ChangeBroadcaster {
 public:
  PluginManager() = default;
  ~PluginManager() override;

  // Registers an instance; one already registered moves to the end.
  void addPlugin(juce::ChangeListener* instance);
  // Removes every registration of the instance; the number of instances still registered.
  int removePlugin(juce::ChangeListener* instance);
  void sendMessages();

  // The registered instances in registration order (a copy).
  std::vector<juce::ChangeListener*> getPlugins() const;

 private:
  juce::CriticalSection lock;
  std::vector<juce::ChangeListener*> plugins;

  JUCE_DECLARE_NON_COPYABLE(PluginManager)
};
