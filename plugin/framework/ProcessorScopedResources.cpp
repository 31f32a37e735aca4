#include "ProcessorScopedResources.h"

#include <mutex>
#include <vector>

namespace {

struct Registry {
  std::mutex mutex;
  std::vector<std::pair<ProcessorScopedResources::Hook, ProcessorScopedResources::Hook>> hooks;
};

// Built on first use, so that registrations from other files' static objects find it whatever
// the order of static initialisation.
Registry& registry() {
  static Registry instance;
  return instance;
}

}  // namespace

bool ProcessorScopedResources::add(Hook acquire, Hook release) {
  std::lock_guard<std::mutex> lock(registry().mutex);
  registry().hooks.emplace_back(acquire, release);
  return true;
}

void ProcessorScopedResources::acquireAll() {
  std::lock_guard<std::mutex> lock(registry().mutex);
  for (const auto& [acquire, release] : registry().hooks) acquire();
}

void ProcessorScopedResources::releaseAll() {
  std::lock_guard<std::mutex> lock(registry().mutex);
  for (auto it = registry().hooks.rbegin(); it != registry().hooks.rend(); ++it) it->second();
}
