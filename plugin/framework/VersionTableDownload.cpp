#include "VersionTableDownload.h"

namespace {

// Cancels a transfer when the thread running it is asked to exit, so that a processor being
// destroyed does not wait for a slow server.
class CancelOnThreadExit : private juce::Thread::Listener {
 public:
  explicit CancelOnThreadExit(juce::WebInputStream& stream)
      : stream(stream), thread(juce::Thread::getCurrentThread()) {
    if (thread != nullptr) thread->addListener(this);
  }
  ~CancelOnThreadExit() override {
    if (thread != nullptr) thread->removeListener(this);
  }
  CancelOnThreadExit(const CancelOnThreadExit&) = delete;
  CancelOnThreadExit& operator=(const CancelOnThreadExit&) = delete;

  bool exitRequested() const { return thread != nullptr && thread->threadShouldExit(); }

 private:
  void exitSignalSent() override { stream.cancel(); }

  juce::WebInputStream& stream;
  juce::Thread* const thread;
};

bool isWebAddress(const juce::URL& url) {
  const juce::String scheme = url.getScheme();
  return scheme == "http" || scheme == "https";
}

}  // namespace

std::optional<juce::String> VersionTableDownload::fetch() const {
  if (!isWebAddress(url)) return std::nullopt;
  const auto deadline = juce::Time::getMillisecondCounterHiRes() + totalTimeoutMs;

  juce::WebInputStream stream(url, false);
  stream.withConnectionTimeout(connectTimeoutMs).withNumRedirectsToFollow(3);
  CancelOnThreadExit cancelOnExit(stream);
  if (cancelOnExit.exitRequested() || !stream.connect(nullptr)) return std::nullopt;
  if (stream.getStatusCode() != 200) return std::nullopt;
  if (stream.getTotalLength() > maximumBytes) return std::nullopt;

  // Small reads, because each one blocks until it is full or the transfer ends: the deadline is
  // looked at often even on a server that trickles.
  juce::MemoryOutputStream body;
  char chunk[256];
  for (;;) {
    if (cancelOnExit.exitRequested() || juce::Time::getMillisecondCounterHiRes() > deadline)
      return std::nullopt;
    const int read = stream.read(chunk, sizeof(chunk));
    if (read <= 0) break;
    body.write(chunk, static_cast<size_t>(read));
    if (body.getDataSize() > static_cast<size_t>(maximumBytes)) return std::nullopt;
  }
  if (stream.isError()) return std::nullopt;
  return body.toUTF8();
}
