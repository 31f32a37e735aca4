/*
 * Keeps one process-wide list of the trackers that have claimed an identity and compares
 * identities through their info. The public functions hold one mutex for their whole body, so no
 * other thread can get between the check and the insertion of a claim. The list stores plain
 * pointers: a tracker must release its claim before it is freed, and its info must not change
 * while it is listed.
 */
#include "tracker_registry.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "tracker_internal.h"

namespace tessaro::tracker {
namespace {

// A leaf lock: nothing else is taken while it is held.
std::mutex& RegistryMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<const _HXTracker*>& Holders() {
  static std::vector<const _HXTracker*> holders;
  return holders;
}

bool HeldLocked(const HXTrackerInfo& info, const _HXTracker* except) {
  for (const _HXTracker* holder : Holders()) {
    if (holder != except && hx_tracker_info_equal(&holder->info, &info)) return true;
  }
  return false;
}

}  // namespace

bool IdentityHeld(const HXTrackerInfo& info, const _HXTracker* except) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  return HeldLocked(info, except);
}

bool ClaimIdentity(_HXTracker* tracker) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  if (HeldLocked(tracker->info, tracker)) return false;
  auto& holders = Holders();
  // A tracker that claims again keeps its single entry and still gets true.
  if (std::find(holders.begin(), holders.end(), tracker) == holders.end()) {
    holders.push_back(tracker);
  }
  return true;
}

void ReleaseIdentity(const _HXTracker* tracker) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  auto& holders = Holders();
  holders.erase(std::remove(holders.begin(), holders.end(), tracker), holders.end());
}

}  // namespace tessaro::tracker
