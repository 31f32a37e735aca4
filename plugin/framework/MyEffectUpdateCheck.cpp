// MyEffect's share of the daily update check (VersionCheck does the steps on the settings
// file). Every check runs on the check thread, which the timer starts 5 to 15 s after the
// processor is constructed: run in the constructor, as the settings' default mode once asked,
// it would block the host's thread on the network.
#include "MyEffect.h"
#include "ValueHelpers.h"
#include "VersionCheck.h"

std::atomic<bool> MyEffect::versionChecked{false};

namespace {

int today() { return VersionCheck::dateNumber(juce::Time::getCurrentTime()); }

}  // namespace

// Only a processor that a host loaded through one of JUCE's plug-in wrappers checks for
// updates: one built directly, by a test or a tool, touches neither the settings nor the network.
bool MyEffect::needVersionCheck() {
  threadMode = wrapperType != wrapperType_Undefined;
  if (!threadMode) return false;
  if (!VersionCheck::needVersionCheck(today()).checkDue) versionChecked.store(true);
  return !versionChecked.load();
}

void MyEffect::checkVersion() {
  if (versionChecked.load()) return;
  const auto outcome = VersionCheck::checkVersion(
      today(), VersionCheck::versionNumber(VersionCheck::runningVersionText));
  if (!outcome.completed) return;
  {
    const juce::ScopedLock scoped(updateNoticeLock);
    updateNotice = outcome.notice;
  }
  if (outcome.notice.isNotEmpty()) updateEditor();
  versionChecked.store(true);
}

juce::String MyEffect::getUpdateNotice() const {
  const juce::ScopedLock scoped(updateNoticeLock);
  return updateNotice;
}

void MyEffect::updateCheckTick() {
  if (!threadMode || versionChecked.load() || checkThread.isThreadRunning()) return;
  const int ticks = checkTicks++;
  if (static_cast<float>(ticks) < 100.0f + 200.0f * Rand()) return;
  // A check that could not complete (another one running, an unreadable settings file) is tried
  // again after a new delay, not on every tick.
  checkTicks = 0;
  checkThread.start();
}
