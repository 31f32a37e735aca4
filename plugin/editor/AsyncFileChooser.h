#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The file choosers of the editor's dialogs, asynchronous (JUCE 7 has no modal loops in a
// plug-in) and replaceable, so that tests answer them without showing anything.
//
// choose() shows a chooser and returns at once; `chosen` is called later on the message thread
// with the file, or with an empty File when the user cancelled. It is never called after the
// chooser is destroyed. A save chooser does not ask about overwriting: the caller asks about
// the file it will really write, which may differ from the chosen one by its extension.
class AsyncFileChooser {
 public:
  struct Request {
    juce::String title;
    juce::File startFolder;  // empty: the chooser's default
    juce::String patterns;   // e.g. "*.xml;*.lay"
    bool save = false;
  };

  virtual ~AsyncFileChooser() = default;
  virtual void choose(const Request& request, std::function<void(const juce::File&)> chosen) = 0;

  // The desktop's native chooser.
  static std::unique_ptr<AsyncFileChooser> native();
};
