// What the editor's tests share: the plug-in's data folders in a temporary folder (with a
// small valid "default.hrtf" and any further named sets), the Bluetooth library on its empty
// simulated radio, and stand-ins for the file chooser and the message boxes that answer at once.
#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <vector>

#include "AsyncFileChooser.h"
#include "BinauralTestSupport.h"
#include "SpeakersManager.h"

namespace editortest {

class Environment {
 public:
  explicit Environment(std::vector<juce::String> hrtfSets = {"default"}) {
    for (const auto& name : hrtfSets) writeHrtfSet(name);
  }
  void writeHrtfSet(const juce::String& name) const {
    binaural_test::writeSyntheticSet(hrtfFolder().getChildFile(name + ".hrtf"),
                                     binaural_test::testRates());
  }
  juce::File hrtfFolder() const { return environment.hrtfFolder(); }
  juce::File folder(const juce::String& name) const {
    const auto child = environment.root.getChildFile(name);
    child.createDirectory();
    return child;
  }

 private:
  binaural_test::TestEnvironment environment;
};

// Answers every request at once with the next file of `answers` (an empty File, as a cancel,
// when they run out) and keeps the requests.
class FakeFileChooser : public AsyncFileChooser {
 public:
  void choose(const Request& request, std::function<void(const juce::File&)> chosen) override {
    requests.push_back(request);
    const juce::File answer = answers.empty() ? juce::File() : answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    chosen(answer);
  }
  std::vector<juce::File> answers;
  std::vector<Request> requests;
};

// Records the alerts and questions and answers each question with `answer`.
struct PromptLog {
  juce::StringArray alerts, questions;
  bool answer = true;

  SpeakersManager::Prompts prompts() {
    SpeakersManager::Prompts p;
    p.alert = [this](const juce::String& title, const juce::String& message) {
      alerts.add(title + ": " + message);
    };
    p.ask = [this](const juce::String& title, const juce::String& message, const juce::String&,
                   const juce::String&, std::function<void(bool)> reply) {
      questions.add(title + ": " + message);
      reply(answer);
    };
    return p;
  }
};

// Keeps what the host would see of the processor's parameters: gestures and value changes in
// order, as "begin 7", "set 7", "end 7".
struct HostRecorder : juce::AudioProcessorListener {
  explicit HostRecorder(juce::AudioProcessor& p) : processor(p) { processor.addListener(this); }
  ~HostRecorder() override { processor.removeListener(this); }
  void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float) override {
    events.add("set " + juce::String(index));
  }
  void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
  void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override {
    events.add("begin " + juce::String(index));
  }
  void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override {
    events.add("end " + juce::String(index));
  }
  // For each parameter that was touched: every change lies inside a gesture, and each gesture
  // that begins ends. Returns the parameters with their number of gestures.
  std::map<int, int> gesturesOrFailures() const {
    std::map<int, int> gestures;
    std::map<int, bool> open;
    for (const auto& event : events) {
      const int index = event.fromFirstOccurrenceOf(" ", false, false).getIntValue();
      if (event.startsWith("begin")) {
        EXPECT_FALSE(open[index]) << "a second begin on " << index;
        open[index] = true;
        ++gestures[index];
      } else if (event.startsWith("end")) {
        EXPECT_TRUE(open[index]) << "an end without a begin on " << index;
        open[index] = false;
      } else {
        EXPECT_TRUE(open[index]) << "a change outside a gesture on " << index;
      }
    }
    for (const auto& [index, isOpen] : open) EXPECT_FALSE(isOpen) << index << " left open";
    return gestures;
  }

  juce::AudioProcessor& processor;
  juce::StringArray events;
};

}  // namespace editortest
