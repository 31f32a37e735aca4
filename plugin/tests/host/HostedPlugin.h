#pragma once

// A headless VST3 host for tests: loads a built bundle through JUCE's own VST3 hosting and drives
// it as a host application would. The header is free of JUCE on purpose: the host carries its own
// JUCE (compiled as a plug-in host) inside the `vortane_testhost` library, and a test executable
// links that library only, never `vortane_juce` as well.
//
// Threads. The thread that loads the first plug-in becomes the host's message thread (JUCE's
// MessageManager is created on it). Loading, layouts, prepare/release, state, programs, editor
// calls and pumpMessages belong on that thread. process() may run on any one thread at a time
// (an "audio thread"); parameter reads may come from any thread.
//
// Messages. The plug-in runs its own message thread until an editor attaches to the host's run
// loop; from then on it relies on the host's loop, so GUI tests call pumpMessages() while waiting.
// Every wait a test does goes through pumpMessages or waitFor, which take a time-out.
//
// Channel sets. Main buses are described by a channel count and a kind. `firstSpeakers` names n
// channels as the first n VST3 speakers (speaker bits 0 .. n-1), which a JUCE plug-in reads back
// as the same n channels for every n from 1 to 64; JUCE's `discreteChannels` does not survive the
// VST3 speaker mapping (the plug-in sees other channels, and above 37 the wrapper crashes), so
// `discrete` is offered only to test that refusal path. `canonical` is JUCE's usual set for the
// count (mono, stereo, LCR, ..., 7.1), `ambisonic` the full-sphere set of (order+1)^2 channels.
//
// Parameters. Indices count the plug-in's own parameters and the wrapper's "Bypass"; the wrapper's
// hidden MIDI-controller parameters (2080 entries named "MIDI CC c|n") are left out. A value set
// with setParameter travels as host automation: the plug-in receives it with the next process()
// block (and its controller at once). Values the plug-in changes itself (setValueNotifyingHost)
// are read back with parameter().
//
// Host detection. Executables that load plug-ins must not be named like a known host (their file
// name must contain none of "live", "max", "rack", "rx7", "reaper", "cubase", "nuendo", "wavelab",
// "tracktion", "renoise", "resolve", "usine", "audition", "logic", ...): the plug-in decides
// host-specific rules from the host executable's path.
//
// State. saveState/loadState move the opaque blob a host stores in its project (JUCE's XML of the
// component and controller states). componentState/setComponentState move the raw bytes of
// IComponent::getState/setState: the plug-in's own chunk followed by the JUCE wrapper's private
// trailer; pluginChunk() strips that trailer. A chunk without trailer is accepted by
// setComponentState as is.
//
// Example:
//   std::string error;
//   auto plugin = vortane::testhost::HostedPlugin::load(VORTANE_BUNDLE, &error);
//   plugin->setLayout({8, Speakers::firstSpeakers, 2, Speakers::firstSpeakers});
//   plugin->prepare(48000, 256);
//   std::vector<std::vector<float>> audio(8, std::vector<float>(256));
//   plugin->process(audio, {{0, {0xB0, 7, 127}}});  // controller 7 = 127, channel 1

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vortane::testhost {

// `surround` is the usual surround or immersive set of the count: up to 8 channels as
// `canonical`, then 7.1.2 (10), 7.1.4 (12), 7.1.6 (14) and 9.1.6 (16); other counts as `canonical`.
enum class Speakers { firstSpeakers, canonical, discrete, ambisonic, surround };

struct BusLayout {
  int inputs = 2;  // 0 disables the main input bus
  Speakers inputKind = Speakers::firstSpeakers;
  int outputs = 2;  // 0 disables the main output bus
  Speakers outputKind = Speakers::firstSpeakers;
};

// One short MIDI message at a frame offset inside the block.
struct MidiEvent {
  int frame = 0;
  std::vector<std::uint8_t> bytes;
};

struct ParameterInfo {
  std::string id;  // the VST3 parameter id as decimal text
  std::string name;
  std::string label;
  int numSteps = 0;  // JUCE's count: 0x7fffffff for a continuous parameter
  bool discrete = false;
  bool automatable = false;
  bool isBypass = false;
  float defaultValue = 0;
};

// What the host's play head reports; an absent transport means the host has no play head.
struct Transport {
  double bpm = 120;
  int timeSigNumerator = 4;
  int timeSigDenominator = 4;
  bool playing = false;
  std::int64_t positionFrames = 0;
};

class HostedPlugin {
 public:
  // Loads the first plug-in class of the bundle folder (a "*.vst3" directory). Returns null and
  // writes the reason (including the system loader's message) to error when it fails.
  static std::unique_ptr<HostedPlugin> load(const std::string& bundlePath,
                                            std::string* error = nullptr);
  ~HostedPlugin();
  HostedPlugin(const HostedPlugin&) = delete;
  HostedPlugin& operator=(const HostedPlugin&) = delete;

  std::string name() const;
  std::string vendor() const;
  std::string version() const;

  // Buses. supportsLayout asks without changing anything; setLayout applies (releasing and
  // preparing again around the change when the plug-in is prepared). Counts are main-bus counts.
  bool supportsLayout(const BusLayout& layout);
  bool setLayout(const BusLayout& layout);
  int inputChannels() const;
  int outputChannels() const;
  bool acceptsMidi() const;
  bool producesMidi() const;

  // Processing. prepare activates the plug-in at the rate and maximum block size; process() runs
  // one block in place over max(inputs, outputs) channels of `frames` frames each (extra input
  // channels are ignored, missing ones are an error and the block is not run).
  void setNonRealtime(bool offline);
  void setTransport(std::optional<Transport> transport);
  void setTrackName(const std::string& name);
  bool prepare(double sampleRate, int maxBlockSize);
  void release();
  bool process(float* const* channels, int numChannels, int frames,
               const std::vector<MidiEvent>& midi = {}, bool bypassed = false);
  bool process(std::vector<std::vector<float>>& channels, const std::vector<MidiEvent>& midi = {},
               bool bypassed = false);
  int latencySamples() const;
  double tailSeconds() const;  // +infinity for an infinite tail

  // Parameters (normalised values 0..1).
  int numParameters() const;
  ParameterInfo parameterInfo(int index) const;
  int parameterIndex(const std::string& name) const;  // -1 when no parameter has that name
  float parameter(int index) const;
  void setParameter(int index, float value);
  std::string parameterText(int index) const;
  std::string parameterTextFor(int index, float value) const;
  float parameterValueForText(int index, const std::string& text) const;

  // Programs.
  int numPrograms() const;
  int currentProgram() const;
  void setCurrentProgram(int index);
  std::string programName(int index) const;

  // State.
  std::vector<std::uint8_t> saveState();
  void loadState(const std::vector<std::uint8_t>& state);
  std::vector<std::uint8_t> componentState();
  bool setComponentState(const std::vector<std::uint8_t>& bytes);
  static std::vector<std::uint8_t> pluginChunk(const std::vector<std::uint8_t>& componentState);

  // Editor (needs an X display, for instance Xvfb). openEditor puts the plug-in's view into a
  // host window on the desktop; capture reads that window back from the X server, OpenGL
  // content included, as 0xAARRGGBB pixels row by row.
  bool hasEditor() const;
  bool openEditor();
  void closeEditor();
  bool isEditorOpen() const;
  bool editorSize(int& width, int& height) const;
  bool resizeEditor(int width, int height);
  bool captureEditor(std::vector<std::uint32_t>& argb, int& width, int& height);

  // Runs the host's message loop on the calling (message) thread for the given time.
  static void pumpMessages(int milliseconds);
  // Pumps messages until the condition holds or the time-out passes; true when it held.
  static bool waitFor(const std::function<bool()>& condition, int timeoutMilliseconds);

  struct Impl;

 private:
  explicit HostedPlugin(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl;
};

// The "first n VST3 speakers" arrangement as the 64-bit speaker mask a host sends.
std::uint64_t firstSpeakersMask(int channels);

}  // namespace vortane::testhost
