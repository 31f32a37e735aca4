/*
 * Keeps a list of listeners in step with the broadcaster's own registrations: adding and removing
 * change both under the same two locks. The list holds plain pointers and owns no instance, so
 * each one must be removed before it dies.
 */
#include "PluginManager.h"

#include <algorithm>

PluginManager::~PluginManager() {
  const juce::ScopedLock scoped(lock);
  plugins.clear();
}

void PluginManager::addPlugin(juce::ChangeListener* instance) {
  const juce::MessageManagerLock messageManager;
  // Taken after the message-manager lock. In the reverse order, this thread could wait for the
  // message thread while that waits in getPlugins for the registry.
  const juce::ScopedLock scoped(lock);
  removeChangeListener(instance);
  plugins.erase(std::remove(plugins.begin(), plugins.end(), instance), plugins.end());
  plugins.push_back(instance);
  addChangeListener(instance);
}

int PluginManager::removePlugin(juce::ChangeListener* instance) {
  const juce::MessageManagerLock messageManager;
  const juce::ScopedLock scoped(lock);
  removeChangeListener(instance);
  plugins.erase(std::remove(plugins.begin(), plugins.end(), instance), plugins.end());
  return static_cast<int>(plugins.size());
}

void PluginManager::sendMessages() { sendChangeMessage(); }

std::vector<juce::ChangeListener*> PluginManager::getPlugins() const {
  const juce::ScopedLock scoped(lock);
  return plugins;
}
