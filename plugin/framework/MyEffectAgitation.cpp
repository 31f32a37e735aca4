// Agitation (chosen parameters drifting towards random targets around their original value, in
// four groups with their own speed and amount) and the interpolation bookkeeping.
//
// The groups are changed on the message thread and stepped by the worker cycle (on the audio
// thread too in offline rendering); agitationLock guards them. The cycle only tries the lock and
// skips a step it would have to wait for, so the audio thread never waits.
#include <algorithm>
#include <cmath>

#include "AgitationIds.h"
#include "MyEffect.h"
#include "ValueHelpers.h"
#include "ValueUnits.h"

namespace {

using Groups = std::array<std::vector<MyEffect::agitationStruct>, MyEffect::numAgitationGroups>;

// Result of a lookup: group -1 with a null entry means that the parameter is in no group. The
// pointer leads into the group's vector, so it holds only while agitationLock is held and nothing
// has been added to or erased from that vector.
struct Found {
  int group = -1;
  MyEffect::agitationStruct* entry = nullptr;
};

// Searches the groups in order and stops at the first match. The callers hold agitationLock, since
// the result points into shared storage.
Found findEntry(Groups& groups, int parameter) {
  for (int g = 0; g < MyEffect::numAgitationGroups; ++g)
    for (auto& entry : groups[static_cast<size_t>(g)])
      if (entry.parameter == parameter) return {g, &entry};
  return {};
}

void removeEntry(std::vector<MyEffect::agitationStruct>& group, int parameter) {
  group.erase(std::remove_if(group.begin(), group.end(),
                             [parameter](const auto& e) { return e.parameter == parameter; }),
              group.end());
}

}  // namespace

// Needs the switch on, a finished glide (factor 1 or more) and at least one group with an amount
// above zero.
bool MyEffect::agitationActive() {
  if (!agitationOn.load() || interpolationFactor.load() < 1.0f) return false;
  return std::any_of(agitationAmount.begin(), agitationAmount.end(),
                     [](const std::atomic<float>& amount) { return amount.load() > 0.0f; });
}

float MyEffect::agitationFraction(int group) {
  float fraction = 0.0f;
  FloatToAgitationAmpl(agitationAmount[static_cast<size_t>(group)].load(), &fraction);
  return fraction;
}

// The clip keeps targets inside the parameter range: around 0.9 with an offset of 0.2 gives 1.1,
// which becomes 1.0.
void MyEffect::drawAgitationTarget(agitationStruct& entry, float around, float fraction) {
  entry.target = Clip(0.0f, 1.0f, around + RandC() * fraction);
}

void MyEffect::DoAgitation() {
  const juce::ScopedTryLock scoped(agitationLock);
  if (!scoped.isLocked() || agitationPaused.load()) return;
  const double now = std::trunc(TickCount());
  const double last = agitationReferenceTick.load();
  // Steps only when more than two whole ticks have passed: with a last step at 100, tick 102
  // returns and tick 103 goes on. The reference tick stays as it was on this return, so the time
  // passed counts in the next step.
  if (last + 2 >= now) return;
  for (int g = 0; g < numAgitationGroups; ++g) {
    const float speed = agitationSpeed[static_cast<size_t>(g)].load();
    for (auto& entry : agitationGroups[static_cast<size_t>(g)]) {
      if (entry.progress < 1.0f) {
        // Progress grows with the time passed, not with the number of calls: 10 ticks at speed
        // 0.01 add 0.1. The cap at 1 makes the last write land exactly on the target, and the step
        // after that starts a new leg.
        entry.progress = std::min(1.0f, entry.progress + static_cast<float>(now - last) * speed);
        // A product hook that returns true takes the place of the plain write. Otherwise the value
        // lies on the line between start and target: start 0.2, target 0.6 and progress 0.25 give
        // 0.3.
        if (!doSpecificAgitation(entry.parameter, entry.progress))
          setParameterNoAgit(entry.parameter,
                             (1.0f - entry.progress) * entry.start + entry.progress * entry.target);
      } else {
        const float fraction = agitationFraction(g);
        // The new leg starts where the parameter stands now, but its target is drawn around the
        // original value, so the drift doesn't wander further off with each leg. This step only
        // prepares the leg; the parameter moves again from the next step on.
        if (!doSpecificRandomizeAgitation(entry.parameter, fraction)) {
          entry.start = getIndexedParameter(entry.parameter);
          drawAgitationTarget(entry, entry.original, fraction);
        }
        entry.progress = 0.0f;
      }
    }
  }
  agitationReferenceTick.store(now);
}

// While the flag is up, SetAgitation and resetAgitation return at once. Without it, a call to them
// caused by this write would take the drifted value as the new original.
void MyEffect::setParameterNoAgit(int index, float value) {
  settingWithoutAgitation.store(true);
  setIndexedParameter(index, value);
  settingWithoutAgitation.store(false);
}

// Centres the entries of the four groups on the present parameter values and starts new legs. The
// initialization hook runs before the randomizing hook, and only if the latter returns false are
// original, start and target set here.
void MyEffect::SetAgitation() {
  if (!agitationOn.load() || settingWithoutAgitation.load()) return;
  const juce::ScopedLock scoped(agitationLock);
  for (int g = 0; g < numAgitationGroups; ++g) {
    const float fraction = agitationFraction(g);
    for (auto& entry : agitationGroups[static_cast<size_t>(g)]) {
      setSpecificAgitationInitialization(entry.parameter);
      if (!doSpecificRandomizeAgitation(entry.parameter, fraction)) {
        entry.original = entry.start = getIndexedParameter(entry.parameter);
        drawAgitationTarget(entry, entry.start, fraction);
      }
      entry.progress = 0.0f;
    }
  }
  // Restarts the clock, so that the next step doesn't count time from before the new legs.
  agitationReferenceTick.store(std::trunc(TickCount()));
}

// Does for one parameter what SetAgitation does for the groups, but leaves the reference tick
// alone because the other entries are timed by it too. A parameter in no group is ignored.
void MyEffect::resetAgitation(int index) {
  if (!agitationOn.load() || settingWithoutAgitation.load()) return;
  const juce::ScopedLock scoped(agitationLock);
  const Found found = findEntry(agitationGroups, index);
  if (found.entry == nullptr) return;
  const float fraction = agitationFraction(found.group);
  setSpecificAgitationInitialization(index);
  if (!doSpecificRandomizeAgitation(index, fraction)) {
    found.entry->original = found.entry->start = getIndexedParameter(index);
    drawAgitationTarget(*found.entry, found.entry->start, fraction);
  }
  found.entry->progress = 0.0f;
}

// Moves a parameter into the group coded in idValue, or out of agitation when that value says off.
// The present value of idParameter only gives a first guess at the old group.
void MyEffect::setAgitationForParam(int index, int idParameter, float idValue) {
  const int count = getMyNumParameters();
  if (index < 0 || index >= count) return;
  const float newValue = Clip(0.0f, 1.0f, idValue);
  float oldValue =
      idParameter >= 0 && idParameter < count ? getIndexedParameter(idParameter) : 0.0f;
  // Written as a negated range test so that a NaN also ends up as 0.
  if (!(oldValue >= 0.0f && oldValue <= 1.0f)) oldValue = 0.0f;
  const int newGroup = AgitationIDFromAgitationIDValue(newValue);
  const bool newOn = StateFromAgitationIDValue(newValue);
  int oldGroup = AgitationIDFromAgitationIDValue(oldValue);

  const juce::ScopedLock scoped(agitationLock);
  const Found found = findEntry(agitationGroups, index);
  if (found.entry != nullptr) {
    // Already in the wanted group: returning here keeps the running leg and its original value.
    if (newOn && found.group == newGroup) return;
    // The group that really holds the entry overrides the guess made from the old value.
    oldGroup = found.group;
  }
  if (newGroup != oldGroup) {
    // Erasing moves the vector's elements, so found.entry must not be used from here on.
    removeEntry(agitationGroups[static_cast<size_t>(oldGroup)], index);
    if (newOn) {
      lastAgitationGroup = newGroup;
      setAgitationControlsChanged(true);
      updateEditor();
    }
  }
  auto& group = agitationGroups[static_cast<size_t>(newGroup)];
  if (!newOn) {
    removeEntry(group, index);
    return;
  }
  const float fraction = agitationFraction(newGroup);
  const float value = getIndexedParameter(index);
  agitationStruct entry{index, newValue, value, value, value, 1.0f};
  drawAgitationTarget(entry, value, fraction);
  setSpecificAgitationInitialization(index);
  doSpecificRandomizeAgitation(index, fraction);
  group.push_back(entry);
}

int MyEffect::getAgitationForParameter(int index) {
  const juce::ScopedLock scoped(agitationLock);
  return findEntry(agitationGroups, index).group;
}

// While a parameter is agitated its current value drifts; this gives the centre of the drift
// instead, and the plain value for a parameter in no group.
float MyEffect::getOriginalValue(int index) {
  const juce::ScopedLock scoped(agitationLock);
  const Found found = findEntry(agitationGroups, index);
  return found.entry != nullptr ? found.entry->original : getIndexedParameter(index);
}

void MyEffect::InitNonInterpolatedParameters() {
  {
    // Lets only one thread create the array. The count is stored last, after the marks are
    // cleared, so a reader that checks the count first can't reach an array that isn't there yet.
    const juce::SpinLock::ScopedLockType scoped(nonInterpolatedLock);
    if (nonInterpolatedCount.load() == 0) {
      const int count = getMyNumParameters();
      nonInterpolated.reset(new std::atomic<std::uint8_t>[static_cast<size_t>(count)]);
      for (int i = 0; i < count; ++i) nonInterpolated[static_cast<size_t>(i)].store(0);
      nonInterpolatedCount.store(count);
    }
  }
  for (int i = 0; i < nonInterpolatedCount.load(); ++i)
    nonInterpolated[static_cast<size_t>(i)].store(0);
  nonInterpolationPending.store(false);
}

// The marks matter only while the product glides (factor below 1); until then nothing is made,
// so that the first call, perhaps on the audio thread, allocates nothing.
void MyEffect::markNonInterpolated(int index, bool flag) {
  if (interpolationFactor.load() >= 1.0f) return;
  if (nonInterpolatedCount.load() == 0) InitNonInterpolatedParameters();
  if (index < 0 || index >= nonInterpolatedCount.load()) return;
  nonInterpolated[static_cast<size_t>(index)].store(flag ? 1 : 0);
  nonInterpolationPending.store(true);
}

// Before the array exists the count is 0, so every index gives false without touching it.
bool MyEffect::isNonInterpolated(int index) {
  if (index < 0 || index >= nonInterpolatedCount.load()) return false;
  return nonInterpolated[static_cast<size_t>(index)].load() != 0;
}
