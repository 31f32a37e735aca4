/*
 * Wraps the desktop's file chooser behind the AsyncFileChooser interface: choose() builds a
 * juce::FileChooser from the request, keeps it as a member while it runs, and hands the result to
 * the caller's callback.
 */
#include "AsyncFileChooser.h"

namespace {

class NativeFileChooser : public AsyncFileChooser {
 public:
  void choose(const Request& request, std::function<void(const juce::File&)> chosen) override {
    // The JUCE chooser must outlive its asynchronous run; a new request replaces an old one.
    chooser =
        std::make_unique<juce::FileChooser>(request.title, request.startFolder, request.patterns);
    const int flags = (request.save ? juce::FileBrowserComponent::saveMode
                                    : juce::FileBrowserComponent::openMode) |
                      juce::FileBrowserComponent::canSelectFiles;
    // The callback moves into the lambda, since choose() returns before the user has answered.
    chooser->launchAsync(flags, [chosen = std::move(chosen)](const juce::FileChooser& done) {
      chosen(done.getResult());
    });
  }

 private:
  std::unique_ptr<juce::FileChooser> chooser;
};

}  // namespace

std::unique_ptr<AsyncFileChooser> AsyncFileChooser::native() {
  return std::make_unique<NativeFileChooser>();
}
