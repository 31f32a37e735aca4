// The host parameters: their table, the effect of a change and the hand-over of the changes that
// must run on the message thread.
#include <cmath>
#include <limits>

#include "Utf8Prefix.h"
#include "ValueUtilities.h"
#include "Vortane.h"
#include "VortaneConfigurationChange.h"
#include "ZeltParameter.h"

namespace {

// One row per host parameter. The steps column is reported as it stands except for the HRTF, whose
// count follows the list of sets.
struct ParameterRow {
  const char* name;
  int steps;
  bool discrete;
  bool automatable;
};

// Rows are looked up by parameter index, so their order has to match the index constants; a moved
// row would give another parameter its name, steps and flags.
constexpr ParameterRow parameterTable[Vortane::numParameters] = {
    {"Head selected", 2, true, false},
    {"Speakers layout", 32, true, false},
    {"Reset position", 2, true, false},
    {"Scan headset", 2, true, false},
    {"Listener X position", 1024, false, true},
    {"Listener Y position", 1024, false, true},
    {"Listener Z position", 1024, false, true},
    {"Distance control", 1024, false, true},
    {"Frequency control", 1024, false, true},
    {"Listener Pitch", 1024, false, true},
    {"Listener Yaw", 1024, false, true},
    {"Listener Roll", 1024, false, true},
    {"HRTF", 2, true, false}};

bool isParameter(int index) { return index >= 0 && index < Vortane::numParameters; }

// Changes that rebuild the renderer, edit the layouts or send messages, which belong to the
// message thread.
bool belongsToMessageThread(int index) {
  // Listener, distance and frequency changes are left out, so setIndexedParameter applies them at
  // once on whichever thread calls it.
  return index == Vortane::headSelected || index == Vortane::speakersLayout ||
         index == Vortane::resetPosition || index == Vortane::scanHeadset ||
         index == Vortane::hrtfSet;
}

juce::String shownText(void (*format)(float, char*), float value) {
  char text[kValueTextSize] = {};
  format(value, text);
  return juce::String(text);
}

// The HRTF parameter as the host sees it: a normalised value spread over the whole list of sets
// (the editor, through setIndexedParameter, gives the list index itself).
class HrtfListParameter : public ZeltParameter {
 public:
  explicit HrtfListParameter(Vortane& owner)
      : ZeltParameter(owner, Vortane::hrtfSet), vortane(owner) {}
  // Reads an atomic that publishHrtfList refreshes, so a host thread can ask without taking the
  // configuration lock.
  float getValue() const override { return vortane.hostHrtfValue.load(); }
  void setValue(float value) override { vortane.setHostHrtfValue(value); }

 private:
  Vortane& vortane;
};

}  // namespace

void Vortane::addParameters() {
  // Added in ascending order, so a parameter's position in the host's list equals the index used
  // by the table and the switches.
  for (int index = 0; index < numParameters; ++index) {
    if (index == hrtfSet)
      addParameter(new HrtfListParameter(*this));
    else
      addParameter(new ZeltParameter(*this, index));
  }
}

bool Vortane::getIndexedParameterDiscrete(int index) {
  return isParameter(index) && parameterTable[index].discrete;
}

// An unknown index gets 1024 steps. The HRTF reports at least 2, so an empty list or a single set
// gives 2 and seven sets give 7.
int Vortane::getIndexedParameterNumSteps(int index) {
  if (!isParameter(index)) return 1024;
  // Every set of the list is a step of its own, so that a host reaches them all.
  if (index == hrtfSet) return std::max(2, hrtfCount.load());
  return parameterTable[index].steps;
}

bool Vortane::isIndexedParameterAutomatable(int index) const {
  return isParameter(index) && parameterTable[index].automatable;
}

juce::String Vortane::getIndexedParameterName(int index) {
  return isParameter(index) ? juce::String(parameterTable[index].name) : juce::String();
}

float Vortane::getIndexedDefaultValue(int index) {
  const juce::ScopedLock lock(configurationLock);
  if (index == speakersLayout)
    return IndexPopupToFloat(speakers.getBestSetForChannels(numOutputs.load()), numSlots);
  // The range test relies on the indexes from listenerX to listenerRoll being consecutive, with
  // distance and frequency between them.
  if (index >= listenerX && index <= listenerRoll) return 0.5f;
  return 0.0f;
}

juce::String Vortane::getIndexedParameterTextFromValue(int index, float value, int) {
  switch (index) {
    case speakersLayout: {
      const juce::ScopedLock lock(configurationLock);
      const auto name = speakers.getSpeakersSetName(FloatToIndexPopup(value, numSlots));
      char text[kValueTextSize];
      copyUtf8Prefix(text, sizeof text, name.toRawUTF8());
      return juce::String::fromUTF8(text);
    }
    case listenerX:
    case listenerZ:
      return shownText(FloatToPositionStr, value);
    case listenerY:
      // The text for a value counts from the front, the current text from the back.
      return shownText(FloatToPositionStr, 1.0f - value);
    case distanceControl:
    case frequencyControl:
      return shownText(FloatToPerCentStr, value);
    case listenerPitch:
    case listenerYaw:
    case listenerRoll:
      return shownText(FloatToEulerStr, value);
    default:
      return " ";
  }
}

juce::String Vortane::getIndexedParameterText(int index) {
  if (index == listenerY) return shownText(FloatToPositionStr, getIndexedParameter(index));
  if (index == speakersLayout) {
    // The text names the slot the speakers manager is using rather than the one layoutValue maps
    // to. The call below takes the same lock again, which a JUCE critical section allows on one
    // thread.
    const juce::ScopedLock lock(configurationLock);
    return getIndexedParameterTextFromValue(
        index, IndexPopupToFloat(speakers.getCurrentIndex(), numSlots), 0);
  }
  return getIndexedParameterTextFromValue(index, getIndexedParameter(index), 0);
}

float Vortane::getIndexedParameterValueFromText(int index, const juce::String& text) {
  float value = getIndexedParameter(index);
  const auto utf8 = text.toStdString();
  switch (index) {
    case listenerX:
    case listenerZ:
      PositionStrToFloat(utf8.c_str(), &value);
      return value;
    case listenerY: {
      float fromFront = 0.0f;
      // Undoes the mirroring of getIndexedParameterTextFromValue: a text parsed as 0.75 gives
      // 0.25. A text that does not parse leaves the current value.
      return PositionStrToFloat(utf8.c_str(), &fromFront) ? 1.0f - fromFront : value;
    }
    case distanceControl:
    case frequencyControl:
      PerCentStrToFloat(utf8.c_str(), &value);
      return value;
    case listenerPitch:
    case listenerYaw:
    case listenerRoll:
      EulerStrToFloat(utf8.c_str(), &value);
      return value;
    default:
      return value;
  }
}

float Vortane::getIndexedParameter(int index) {
  switch (index) {
    case speakersLayout:
      return layoutValue.load();
    case listenerX:
    case listenerY:
    case listenerZ:
      return listenerPoint[static_cast<size_t>(index - listenerX)].load();
    case distanceControl:
      return distanceValue.load();
    case frequencyControl:
      return frequencyValue.load();
    case listenerPitch:
      return pitchValue.load();
    case listenerYaw:
      return yawValue.load();
    case listenerRoll:
      return rollValue.load();
    default:
      return 0.0f;
  }
}

// Message-thread parameters set from another thread are parked in deferredValues until
// applyDeferredParameters runs. Each has a single slot, so a newer value replaces one still
// waiting.
void Vortane::setIndexedParameter(int index, float value) {
  if (!ready || !isParameter(index)) return;
  if (belongsToMessageThread(index) && !isConfigurationThread()) {
    deferredValues[static_cast<size_t>(index)].store(value);
    return;
  }
  applyParameter(index, value);
}

bool Vortane::isConfigurationThread() const {
  // Also false when no message manager exists, in which case such changes are parked too.
  return juce::MessageManager::existsAndIsCurrentThread();
}

void Vortane::applyDeferredParameters() {
  for (int index = 0; index < numParameters; ++index) {
    // NaN marks an empty slot. Exchanging takes the value and empties the slot in one step, so a
    // value stored meanwhile is either taken now or kept for the next call.
    const float value = deferredValues[static_cast<size_t>(index)].exchange(
        std::numeric_limits<float>::quiet_NaN());
    if (!std::isnan(value)) applyParameter(index, value);
  }
  // Handled after the loop, so a waiting host value for the HRTF wins over a list index waiting in
  // deferredValues.
  const float hrtf = deferredHostHrtf.exchange(std::numeric_limits<float>::quiet_NaN());
  if (!std::isnan(hrtf)) setHostHrtfValue(hrtf);
}

// Turns the host's normalised value into a list index. It has a deferred slot of its own because
// deferredValues holds the HRTF as a list index, and the conversion needs the list as it is when
// applied. With an empty list the value is dropped.
void Vortane::setHostHrtfValue(float value) {
  if (!ready) return;
  if (!isConfigurationThread()) {
    deferredHostHrtf.store(value);
    return;
  }
  const juce::ScopedLock lock(configurationLock);
  if (!hrtfNames.isEmpty())
    applyParameter(hrtfSet, static_cast<float>(FloatToIndexPopup(value, hrtfNames.size())));
}

// Returns false when the processor is not ready, the index is unknown or the layout is refused.
// readState relies on this result, through applyProgram, to keep a refused layout for later.
bool Vortane::applyParameter(int index, float value) {
  if (!ready) return false;
  // Handled before the clipping below because the value is a list index: clipping would turn set 5
  // into set 1.
  if (index == hrtfSet) {
    NonInterpolateParameter(hrtfSet, true);
    applyHrtfIndex(value);
    updateEditor();
    return true;
  }
  const float v = Clip(0.0f, 1.0f, value);
  NonInterpolateParameter(index, true);
  switch (index) {
    case headSelected:
      renderer->setSourcesPosition();
      break;
    case speakersLayout:
      if (!applyLayout(v)) return false;
      break;
    case resetPosition:
      // Acts as a trigger: only a value above 0.5 resets, and no value is stored, so
      // getIndexedParameter keeps returning 0 for it. The headset scan works the same way.
      if (v > 0.5f) renderer->reset();
      break;
    case scanHeadset:
      if (v > 0.5f) renderer->scan();
      break;
    case listenerX:
    case listenerY:
    case listenerZ:
      listenerPoint[static_cast<size_t>(index - listenerX)].store(v);
      applyListenerPosition();
      break;
    case distanceControl:
      distanceValue.store(v);
      renderer->setDistance(v);
      break;
    case frequencyControl:
      frequencyValue.store(v);
      renderer->setFrequency(v);
      break;
    case listenerPitch:
    case listenerYaw:
    case listenerRoll:
      (index == listenerPitch ? pitchValue : index == listenerYaw ? yawValue : rollValue).store(v);
      // Sends all three angles together, which is why applyProgram stores pitch, yaw and roll
      // before applying the first of them.
      applyOrientation();
      break;
    default:
      return false;
  }
  updateEditor();
  return true;
}

// The refusal test comes before anything is stored, so a refused layout leaves the value, the
// speakers and the routing as they were. The change guard keeps the audio thread silent while the
// speakers, the renderer and the routing counts are replaced one after the other.
bool Vortane::applyLayout(float value) {
  const int slot = FloatToIndexPopup(value, numSlots);
  const ConfigurationChange change(*this);
  if (speakers.speakerSetNotAllowed(slot)) return false;
  layoutValue.store(value);
  speakers.setSpeakersSet(slot);
  renderer->setSourcesPosition();
  setRoutingCounts();
  return true;
}

void Vortane::applyHrtfIndex(float value) {
  const juce::ScopedLock lock(configurationLock);
  const int count = hrtfNames.size();
  // NaN and values above the count select the first set; negative ones select none.
  const int index = !(value <= static_cast<float>(count)) ? 0
                    : value <= -1.0f                      ? -1
                                                          : static_cast<int>(value);
  // With three sets, 2.9 selects the last one, exactly 3 passes the test above but fails the bound
  // here and gives an empty name, 3.5 selects the first, and -0.5 truncates to 0.
  currentHrtfName = index >= 0 && index < count ? hrtfNames[index] : juce::String();
  renderer->setHRTF(currentHrtfName);
  publishHrtfList();
}

// Callers hold the configuration lock, since hrtfNames and currentHrtfName are read here; the
// results go into atomics for readers without it. A current name absent from the list gives -1,
// which is published as the first set.
void Vortane::publishHrtfList() {
  const int count = hrtfNames.size();
  hrtfCount.store(count);
  hostHrtfValue.store(IndexPopupToFloat(std::max(0, hrtfNames.indexOf(currentHrtfName)), count));
}

void Vortane::applyListenerPosition() {
  speakerPoint point{};
  point.x = listenerPoint[0].load();
  point.y = listenerPoint[1].load();
  point.z = listenerPoint[2].load();
  renderer->setListenerPosition(point);
}

void Vortane::applyOrientation() {
  renderer->setEulerAngle(FloatToEuler(pitchValue.load()), FloatToEuler(yawValue.load()),
                          FloatToEuler(rollValue.load()));
}

// Reads five values in the order of the indexes below: layout, listener X, Y and Z, then distance.
// Changes are flagged for all parameters once at the end, after bulkSetting is cleared.
void Vortane::setAllParameter(const float* values) {
  bulkSetting.store(true);
  const int indexes[] = {speakersLayout, listenerX, listenerY, listenerZ, distanceControl};
  for (int i = 0; i < 5; ++i) setIndexedParameter(indexes[i], values[i]);
  bulkSetting.store(false);
  initAllParameterChanged(true);
  updateEditor();
}
