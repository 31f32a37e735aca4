// What the editor's tests share: the plug-in's data folders in a temporary folder (with a
// small valid "default.hrtf" and any further named sets), the Bluetooth library on its empty
// simulated radio, and stand-ins for the file chooser and the message boxes that answer at once.
#pragma once

#include <gtest/gtest.h>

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

}  // namespace editortest
