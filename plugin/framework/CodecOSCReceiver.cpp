/*
 * Implements the remote-control protocol on top of the transport. Each message is compared with
 * the route table from top to bottom, and the first match alone handles it. A handler checks its
 * arguments before it acts, and a message that fails the check gets no answer. Requests that carry
 * an address and port first store the sender as target, which then decides the port their reply
 * goes to. Handlers use the processor without a test of their own, because the dispatcher returns
 * early when there is none.
 */
#include "CodecOSCReceiver.h"

#include <cmath>
#include <optional>

#include "MyEffect.h"

namespace {

// A number argument: float32 (truncated where an integer is meant) or int32.
std::optional<float> numberAt(const juce::OSCMessage& message, int position) {
  // A missing argument and one of the wrong type give the same result, so callers need a single
  // test.
  if (position >= message.size()) return std::nullopt;
  const auto& argument = message[position];
  float value = 0.0f;
  if (argument.isFloat32())
    value = argument.getFloat32();
  else if (argument.isInt32())
    value = static_cast<float>(argument.getInt32());
  else
    return std::nullopt;
  // NaN and infinity stop here: the range checks and integer casts that follow rely on a finite
  // value.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int> integerAt(const juce::OSCMessage& message, int position) {
  const auto number = numberAt(message, position);
  // 2147483520 is the largest float below 2^31, so anything that passes fits an int. The fraction
  // is cut off, 3.9 to 3, and since int32 arguments also pass through float, 16777217 arrives as
  // 16777216.
  if (!number || std::abs(*number) > 2147483520.0f) return std::nullopt;
  return static_cast<int>(*number);
}

std::optional<juce::String> stringAt(const juce::OSCMessage& message, int position) {
  if (position >= message.size() || !message[position].isString()) return std::nullopt;
  return message[position].getString();
}

juce::String address(const char* name) { return juce::String(CodecOSCReceiver::prefix) + name; }

}  // namespace

// One row of the protocol, matched in this order. A prefix row takes every address that begins
// with its text; the others are matched with OSC's pattern rules.
struct CodecOSCReceiver::Route {
  const char* name;
  bool prefix;
  Handler handler;
};

// The order matters: "updateParameterValue" must precede the prefix row "updateParameter", which
// would otherwise take it and drop it because "Value" is not a number. An address with wildcards
// also reaches just one handler: "getParameter*" ends at getParameterValues.
const CodecOSCReceiver::Route CodecOSCReceiver::routes[] = {
    {"isAlive", false, &CodecOSCReceiver::isAlive},
    {"getPluginInfos", false, &CodecOSCReceiver::getPluginInfos},
    {"getAllParameters", false, &CodecOSCReceiver::getAllParameters},
    {"getAllParametersValues", false, &CodecOSCReceiver::getAllParametersValues},
    {"updateParameterValue", false, &CodecOSCReceiver::updateParameterValue},
    {"getParameterValues", false, &CodecOSCReceiver::getParameterValues},
    {"updateParameter", true, &CodecOSCReceiver::updateNumberedParameter},
    {"getParameterValue", false, &CodecOSCReceiver::getParameterValue},
    {"getParameterText", false, &CodecOSCReceiver::getParameterText},
    {"getParameterName", false, &CodecOSCReceiver::getParameterName},
    {"isSameUUID", false, &CodecOSCReceiver::isSameUUID},
    {"sameUUID", false, &CodecOSCReceiver::sameUUID},
    {"identify", false, &CodecOSCReceiver::identify},
};

void CodecOSCReceiver::oscMessageReceived(const juce::OSCMessage& message) {
  if (!isOSCOn() || processor == nullptr) return;
  const juce::OSCAddressPattern pattern = message.getAddressPattern();
  for (const auto& route : routes) {
    const juce::String routeAddress = address(route.name);
    // The prefix row compares plain text, as the digits after it differ for each parameter.
    const bool matches = route.prefix ? pattern.toString().startsWith(routeAddress)
                                      : pattern.matches(juce::OSCAddress(routeAddress));
    if (matches) {
      (this->*route.handler)(message);
      return;
    }
  }
}

// Runs outside a handler, when there is no sender to answer, so the message goes to the stored
// target.
void CodecOSCReceiver::sendAlive() {
  if (!isOSCOn() || processor == nullptr) return;
  sendToTarget(aliveMessage());
}

// Needs a processor, which both callers have made sure of. isAlive appends the parameter count as
// a fifth argument, so new fields added here would shift it.
juce::OSCMessage CodecOSCReceiver::aliveMessage() {
  juce::OSCMessage alive(address("alive"));
  alive.addString(getLocalIP());
  alive.addFloat32(static_cast<float>(getLocalPort()));
  alive.addString(getInstanceID());
  alive.addString(processor->getName());
  return alive;
}

// "s IP, f port": the port is where the sender wants its answers; the address is the sender's
// own, whatever the message says.
bool CodecOSCReceiver::storeTarget(const juce::OSCMessage& message) {
  const auto ip = stringAt(message, 0);
  const auto port = integerAt(message, 1);
  // Port 0 is refused because no answer can be sent there. On failure the earlier target stays as
  // it was.
  if (!ip || !port || *port < 1 || *port > 65535) return false;
  storeTargetFromSender(*port);
  return true;
}

std::optional<int> CodecOSCReceiver::parameterIndexAt(const juce::OSCMessage& message,
                                                      int position) const {
  const auto index = integerAt(message, position);
  // A returned index can be passed to the processor without another check.
  if (!index || *index < 0 || *index >= processor->getMyNumParameters()) return std::nullopt;
  return index;
}

// Both update messages end here, so the index is checked in this one place. Values outside 0 to 1
// are clamped: 1.7 becomes 1.
void CodecOSCReceiver::setParameter(int index, float value) {
  if (index < 0 || index >= processor->getMyNumParameters()) return;
  processor->setParameterNotifyingHost(index, juce::jlimit(0.0f, 1.0f, value));
}

// Splits the parameters over as many bundles as needed, each opening with its own header. With n
// per bundle, 2n + 1 parameters give three bundles, the last holding one.
std::vector<juce::OSCBundle> CodecOSCReceiver::parameterBundles(
    const std::function<juce::OSCMessage(int index)>& messageFor) {
  const int count = processor->getMyNumParameters();
  std::vector<juce::OSCBundle> bundles;
  int index = 0;
  // The body runs at least once, so a processor without parameters still answers with a single
  // header.
  do {
    juce::OSCBundle bundle{juce::OSCTimeTag::immediately};
    juce::OSCMessage header(address("sendAllParametersHeader"));
    header.addString(getLocalIP());
    header.addFloat32(static_cast<float>(getLocalPort()));
    bundle.addElement(header);
    // index carries on from one bundle to the next; only inBundle starts again at 0.
    for (int inBundle = 0; inBundle < parametersPerBundle && index < count; ++inBundle, ++index)
      bundle.addElement(messageFor(index));
    bundles.push_back(std::move(bundle));
  } while (index < count);
  return bundles;
}

void CodecOSCReceiver::isAlive(const juce::OSCMessage& message) {
  // The reply goes to the port named in this message, because the stored target is now the sender.
  if (!storeTarget(message)) return;
  juce::OSCMessage alive = aliveMessage();
  alive.addFloat32(static_cast<float>(processor->getMyNumParameters()));
  replyToSender(alive);
}

void CodecOSCReceiver::getPluginInfos(const juce::OSCMessage& message) {
  if (!storeTarget(message)) return;
  juce::OSCMessage infos(address("sendPluginInfos"));
  infos.addString(getLocalIP());
  infos.addFloat32(static_cast<float>(getLocalPort()));
  infos.addString(getInstanceID());
  infos.addString(processor->getPluginType());
  infos.addString(processor->getHostName());
  infos.addString(processor->getTrackName());
  replyToSender(infos);
}

void CodecOSCReceiver::getAllParameters(const juce::OSCMessage& message) {
  if (!storeTarget(message)) return;
  replyToSender(parameterBundles([this](int index) {
    juce::OSCMessage parameter(address("sendParameters"));
    parameter.addFloat32(static_cast<float>(index));
    parameter.addString(processor->getIndexedParameterName(index));
    // The discrete flag is an int32 while the visibility flag below is a float32; a receiver that
    // checks types depends on both.
    parameter.addInt32(processor->getIndexedParameterDiscrete(index) ? 1 : 0);
    parameter.addFloat32(static_cast<float>(processor->getIndexedParameterNumSteps(index)));
    parameter.addFloat32(processor->getIndexedParameter(index));
    parameter.addString(processor->getIndexedParameterText(index));
    parameter.addFloat32(processor->getParameterVisibility(index) ? 1.0f : 0.0f);
    return parameter;
  }));
}

// Lighter than getAllParameters: each entry holds just the index and the value.
void CodecOSCReceiver::getAllParametersValues(const juce::OSCMessage& message) {
  if (!storeTarget(message)) return;
  replyToSender(parameterBundles([this](int index) {
    juce::OSCMessage value(address("sendParameterValue"));
    value.addFloat32(static_cast<float>(index));
    value.addFloat32(processor->getIndexedParameter(index));
    return value;
  }));
}

void CodecOSCReceiver::updateParameterValue(const juce::OSCMessage& message) {
  const auto index = integerAt(message, 0);
  const auto value = numberAt(message, 1);
  // Nothing is sent back, whether the update is applied or dropped.
  if (index && value) setParameter(*index, *value);
}

void CodecOSCReceiver::getParameterValues(const juce::OSCMessage& message) {
  // The index follows the address and port. It is checked first, so a bad one leaves the stored
  // target untouched.
  const auto index = parameterIndexAt(message, 2);
  if (!index || !storeTarget(message)) return;
  juce::OSCMessage values(address("sendParameterValues"));
  values.addString(getLocalIP());
  values.addFloat32(static_cast<float>(getLocalPort()));
  values.addInt32(*index);
  values.addFloat32(processor->getIndexedParameter(*index));
  values.addString(processor->getIndexedParameterText(*index));
  replyToSender(values);
}

// "/ZeltTools/updateParameter" followed by the index in decimal digits, nothing else.
void CodecOSCReceiver::updateNumberedParameter(const juce::OSCMessage& message) {
  const juce::String digits =
      message.getAddressPattern().toString().substring(address("updateParameter").length());
  const auto value = numberAt(message, 0);
  // Nine digits at most keep the number within int: 999999999 is below 2147483647. Signs, blanks
  // and wildcards fail the digit test.
  if (!value || digits.isEmpty() || digits.length() > 9 || !digits.containsOnly("0123456789"))
    return;
  // The index can still exceed the parameter count here; setParameter ignores it then.
  setParameter(digits.getIntValue(), *value);
}

// The request names no reply port, so the stored target is left alone and replyPort picks the
// destination.
void CodecOSCReceiver::getParameterValue(const juce::OSCMessage& message) {
  const auto index = parameterIndexAt(message, 0);
  if (!index) return;
  juce::OSCMessage value(address("sendParameterValue"));
  // The reply holds the value alone. The bulk answer uses the same address with the index in
  // front, so a receiver tells them apart by the number of arguments.
  value.addFloat32(processor->getIndexedParameter(*index));
  replyToSender(value);
}

void CodecOSCReceiver::getParameterText(const juce::OSCMessage& message) {
  const auto index = parameterIndexAt(message, 0);
  if (!index) return;
  juce::OSCMessage text(address("sendParameterText"));
  text.addString(processor->getIndexedParameterText(*index));
  replyToSender(text);
}

void CodecOSCReceiver::getParameterName(const juce::OSCMessage& message) {
  // As in the value and text requests, an unknown index gets no reply instead of an empty one.
  const auto index = parameterIndexAt(message, 0);
  if (!index) return;
  juce::OSCMessage name(address("sendParameterName"));
  name.addString(processor->getIndexedParameterName(*index));
  replyToSender(name);
}

void CodecOSCReceiver::isSameUUID(const juce::OSCMessage& message) {
  const auto identifier = stringAt(message, 2);
  // The target is stored even when the identifiers turn out to differ.
  if (!identifier || !storeTarget(message)) return;
  // Only an equal identifier, compared without regard to case, is answered; silence tells the
  // asker that there is no clash here.
  if (identifier->equalsIgnoreCase(getInstanceID()))
    replyToSender(juce::OSCMessage(address("sameUUID")));
}

// This is the answer to the own probe: the instance that asked changes its identifier, and the one
// that answered keeps its own.
void CodecOSCReceiver::sameUUID(const juce::OSCMessage&) { drawNewInstanceID(); }

void CodecOSCReceiver::identify(const juce::OSCMessage&) { processor->setHighlightOSC(true); }
