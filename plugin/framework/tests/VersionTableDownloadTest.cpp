/*
 * Checks the limits of the table download: which addresses it accepts, how large a body may be,
 * and that stopping the calling thread ends a transfer that is still waiting.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "LoopbackHttpServer.h"
#include "VersionTableDownload.h"

namespace {

TEST(VersionTableDownload, AddressesOtherThanWebOnesAreRefused) {
  const juce::File file = juce::File::createTempFile("table");
  // The file exists and holds a table, so the refusal has to come from the kind of address and not
  // from missing content.
  file.replaceWithText(R"(<V><Mac Plexa="31001"/></V>)");
  VersionTableDownload download{juce::URL(file)};
  EXPECT_FALSE(download.fetch().has_value());
  file.deleteFile();
}

TEST(VersionTableDownload, ABodyWithinTheLimitIsReturnedWhole) {
  const std::string body(5000, 'v');
  LoopbackHttpServer server(LoopbackHttpServer::Behaviour::answer, 200, body);
  VersionTableDownload download{juce::URL(server.address() + "/table")};
  // Exactly the body size: the limit itself is still allowed.
  download.maximumBytes = 5000;
  const auto text = download.fetch();
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->length(), 5000);
}

TEST(VersionTableDownload, ABodyOneByteOverTheLimitIsRefused) {
  LoopbackHttpServer server(LoopbackHttpServer::Behaviour::answer, 200, std::string(5001, 'v'));
  VersionTableDownload download{juce::URL(server.address() + "/table")};
  download.maximumBytes = 5000;
  EXPECT_FALSE(download.fetch().has_value());
}

// A thread fetching from a server that never answers, with a time-out far longer than the test.
class PatientFetch : public juce::Thread {
 public:
  explicit PatientFetch(const juce::URL& url) : juce::Thread("patient fetch"), download(url) {
    download.connectTimeoutMs = 60000;
    download.totalTimeoutMs = 60000;
  }
  void run() override {
    started = true;
    result = download.fetch().has_value();
  }
  VersionTableDownload download;
  std::atomic<bool> started{false};
  // Starts true, so that false proves the fetch returned without a body.
  std::atomic<bool> result{true};
};

TEST(VersionTableDownload, AskingTheThreadToExitCancelsAWaitingTransferAtOnce) {
  LoopbackHttpServer server(LoopbackHttpServer::Behaviour::neverAnswer);
  PatientFetch fetch(juce::URL(server.address() + "/table"));
  fetch.startThread();
  const auto deadline = juce::Time::getMillisecondCounter() + 5000;
  // Stopping proves something only once the request has reached the server; the deadline keeps a
  // lost connection from hanging the test.
  while (server.requestCount() == 0 && juce::Time::getMillisecondCounter() < deadline)
    juce::Thread::sleep(10);
  ASSERT_EQ(server.requestCount(), 1);

  const auto asked = juce::Time::getMillisecondCounterHiRes();
  // True means the thread ended by itself within 5 seconds. The time-outs are 60 seconds, so they
  // cannot be what ended it.
  EXPECT_TRUE(fetch.stopThread(5000));
  EXPECT_LT(juce::Time::getMillisecondCounterHiRes() - asked, 3000);
  EXPECT_FALSE(fetch.result);
}

}  // namespace
