#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "CodecOSC.h"

class MyEffect;

// The remote-control protocol of the OSC endpoint, under "/ZeltTools/": discovery, the
// parameter lists, values and texts, parameter setting, and the same-identifier resolution.
// A base of MyEffect, serving that processor; like CodecOSC it is off until switched on.
//
// Every index a message names is checked against the processor's parameters and every value
// must be a finite number (it is then held to 0 ... 1); ports must be 1 ... 65535. A message whose
// arguments do not match its address is ignored.
//
// Thread: the message thread.
class CodecOSCReceiver : public CodecOSC {
 public:
  static constexpr const char* prefix = "/ZeltTools/";
  static constexpr int parametersPerBundle = 40;

  CodecOSCReceiver() = default;
  ~CodecOSCReceiver() override = default;

  // The processor the endpoint serves; null answers and handles nothing.
  void setProcessor(MyEffect* served) { processor = served; }
  MyEffect* getProcessor() const { return processor; }

  // Announces the instance to the configured target.
  void sendAlive();

  void oscMessageReceived(const juce::OSCMessage& message) override;
  void oscBundleReceived(const juce::OSCBundle&) override {}

 private:
  using Handler = void (CodecOSCReceiver::*)(const juce::OSCMessage&);
  struct Route;
  static const Route routes[];

  bool storeTarget(const juce::OSCMessage& message);
  juce::OSCMessage aliveMessage();
  std::vector<juce::OSCBundle> parameterBundles(
      const std::function<juce::OSCMessage(int index)>& messageFor);
  // An index argument naming one of the processor's parameters.
  std::optional<int> parameterIndexAt(const juce::OSCMessage& message, int position) const;
  void setParameter(int index, float value);

  void isAlive(const juce::OSCMessage& message);
  void getPluginInfos(const juce::OSCMessage& message);
  void getAllParameters(const juce::OSCMessage& message);
  void getAllParametersValues(const juce::OSCMessage& message);
  void updateParameterValue(const juce::OSCMessage& message);
  void getParameterValues(const juce::OSCMessage& message);
  void updateNumberedParameter(const juce::OSCMessage& message);
  void getParameterValue(const juce::OSCMessage& message);
  void getParameterText(const juce::OSCMessage& message);
  void getParameterName(const juce::OSCMessage& message);
  void isSameUUID(const juce::OSCMessage& message);
  void sameUUID(const juce::OSCMessage& message);
  void identify(const juce::OSCMessage& message);

  MyEffect* processor = nullptr;
};
