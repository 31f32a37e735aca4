/*
 * Runs the version check against a settings file in a temporary folder and either a local HTTP
 * server or a function that only records the address. Most of the tests seed the settings, call
 * the check, then read back the notice, the stored keys or the number of requests. The stored date
 * and version decide whether a download is due, and the isOpen key keeps a second check out while
 * one is running. Settings must be seeded before the check, which takes the server address from
 * them.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>

#include "CaseName.h"
#include "LoopbackHttpServer.h"
#include "RemoteVersionTable.h"
#include "TemporaryDataFolder.h"
#include "VersionCheck.h"
#include "VersionSettings.h"
#include "VersionTableDownload.h"

namespace {

// Version 3.10.0 packed as major * 10000 + minor * 100 + patch: 30000 + 1000 + 0.
constexpr int running = 31000;

int today() { return VersionCheck::dateNumber(juce::Time::getCurrentTime()); }

void writeSettings(const std::map<juce::String, juce::String>& values) {
  const auto settings = VersionSettings::get();
  for (const auto& [key, value] : values) settings->getProps().setValue(key, value);
  // ASSERT_TRUE returns only from this helper: a failed save marks the test as failed, but the
  // caller goes on.
  ASSERT_TRUE(settings->save());
}

juce::String setting(const juce::String& key) {
  // The marker tells a key that was never stored from one stored empty.
  return VersionSettings::get()->getProps().getValue(key, "<absent>");
}

// The normal download with a one-second connect time-out, so that bad servers end quickly.
VersionCheck::Fetch quickFetch() {
  return [](const juce::URL& url) {
    VersionTableDownload download(url);
    download.connectTimeoutMs = 1000;
    // Below the 8 seconds the server test allows, so even a server that never answers ends in
    // time.
    download.totalTimeoutMs = 5000;
    return download.fetch();
  };
}

class VersionCheckTest : public testing::Test {
 protected:
  TemporaryDataFolder folder;
};

TEST(VersionCheckNumbers, DateVersionAndNoticeAreComposedAsStored) {
  // juce::Time counts months from 0, so 0 is January and 11 is December; the date number counts
  // them from 1.
  EXPECT_EQ(VersionCheck::dateNumber(juce::Time(2024, 0, 31, 12, 0)), 20240131);
  EXPECT_EQ(VersionCheck::dateNumber(juce::Time(2024, 11, 1, 0, 0)), 20241201);
  EXPECT_EQ(VersionCheck::versionNumber(VersionCheck::runningVersionText), 31000);
  EXPECT_EQ(VersionCheck::versionNumber("12.3.45"), 120345);
  EXPECT_EQ(VersionCheck::noticeFor(31001), "Plexa 3.10.1 is available");
}

TEST_F(VersionCheckTest, FirstRunWritesThreadModeOffAndFindsACheckDue) {
  EXPECT_TRUE(VersionCheck::needVersionCheck(today()).checkDue);
  EXPECT_EQ(setting("versionCheckInThread"), "false");
  EXPECT_TRUE(VersionSettings::settingsFile().existsAsFile());
  EXPECT_EQ(VersionSettings::settingsFile(),
            folder.getRoot().getChildFile("config/Zelt/Zelt Tools Version.settings"));
}

TEST_F(VersionCheckTest, NoCheckIsDueOnceTodaysTableIsStored) {
  writeSettings({{"dateOfLastUpdate", juce::String(today())}});
  EXPECT_FALSE(VersionCheck::needVersionCheck(today()).checkDue);
  EXPECT_TRUE(VersionCheck::needVersionCheck(today() + 1).checkDue);
}

// One server reply and what must be left behind after it. bodyBytes sets the size of the huge body
// and is 0 elsewhere; an empty notice means there is nothing to announce, and storedPlexa is 0
// when the reply gave no usable table.
struct ServerCase {
  const char* description;
  LoopbackHttpServer::Behaviour behaviour;
  int status;
  const char* body;
  size_t bodyBytes;
  const char* notice;
  int storedPlexa;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ServerCase& c, std::ostream* out) { *out << c.description; }

class VersionCheckAgainstServer : public testing::TestWithParam<ServerCase> {
 protected:
  TemporaryDataFolder folder;
};

TEST_P(VersionCheckAgainstServer, EndsPromptlyWithItsNotice) {
  const ServerCase& c = GetParam();
  LoopbackHttpServer server(c.behaviour, c.status, c.body, c.bodyBytes);
  writeSettings({{"versionServer", server.address()}});

  const auto started = juce::Time::getMillisecondCounterHiRes();
  const auto outcome = VersionCheck::checkVersion(today(), running, quickFetch());
  const auto elapsed = juce::Time::getMillisecondCounterHiRes() - started;

  // A failed download still completes the check: 0 is stored as the version, the date is set and
  // the open flag is released, so a bad server cannot leave the flag blocking later checks.
  EXPECT_TRUE(outcome.completed) << c.description;
  EXPECT_EQ(outcome.notice, c.notice) << c.description;
  EXPECT_LT(elapsed, 8000) << c.description;
  EXPECT_EQ(server.requestCount(), 1) << c.description;
  EXPECT_EQ(server.requestedPaths().front(), VersionCheck::tablePath) << c.description;
  EXPECT_EQ(setting("versionMac_Plexa"), juce::String(c.storedPlexa)) << c.description;
  EXPECT_EQ(setting("dateOfLastUpdate"), juce::String(today())) << c.description;
  EXPECT_EQ(setting("isOpen"), "false") << c.description;
}

const char* const newerTable = R"(<ZeltTools><Mac Plexa="31001"/><PC Plexa="31001"/></ZeltTools>)";

INSTANTIATE_TEST_SUITE_P(
    Servers, VersionCheckAgainstServer,
    testing::Values(ServerCase{"newer version", LoopbackHttpServer::Behaviour::answer, 200,
                               newerTable, 0, "Plexa 3.10.1 is available", 31001},
                    ServerCase{"equal version", LoopbackHttpServer::Behaviour::answer, 200,
                               R"(<ZeltTools><Mac Plexa="31000"/></ZeltTools>)", 0, "", 31000},
                    ServerCase{"404 with a table in its body",
                               LoopbackHttpServer::Behaviour::answer, 404, newerTable, 0, "", 0},
                    ServerCase{"10 MB body", LoopbackHttpServer::Behaviour::hugeBody, 200, "",
                               10 * 1024 * 1024, "", 0},
                    ServerCase{"garbage", LoopbackHttpServer::Behaviour::answer, 200,
                               "\x01\x02\xff<<<Mac Plexa=31001", 0, "", 0},
                    ServerCase{"server that never answers",
                               LoopbackHttpServer::Behaviour::neverAnswer, 200, "", 0, "", 0}),
    [](const testing::TestParamInfo<ServerCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so the spaces in
      // the descriptions cannot stay.
      return caseName(info.param.description);
    });

TEST_F(VersionCheckTest, ATableWithAPcChildOnlyStoresZeroForEveryMacKey) {
  LoopbackHttpServer server(
      LoopbackHttpServer::Behaviour::answer, 200,
      R"(<T><PC Tarn="1" Molt="2" Quay="3" Plexa="4" Wend="5" Nerith="6"/></T>)");
  // Quay starts with an older number, so the loop below shows that a missing Mac entry overwrites
  // the stored value with 0 and does not leave it in place.
  writeSettings({{"versionServer", server.address()}, {"versionMac_Quay", "30000"}});
  VersionCheck::checkVersion(today(), running, quickFetch());
  for (const char* product : RemoteVersionTable::productNames)
    EXPECT_EQ(setting(juce::String("versionMac_") + product), "0") << product;
  EXPECT_EQ(setting("versionPC_Nerith"), "6");
}

TEST_F(VersionCheckTest, ASecondCheckTheSameDayUsesTheStoredVersionWithoutDownloading) {
  LoopbackHttpServer server(LoopbackHttpServer::Behaviour::answer, 200, newerTable);
  writeSettings({{"versionServer", server.address()}});
  VersionCheck::checkVersion(today(), running, quickFetch());
  // The first call stored today's date and 31001, which is enough to form the notice again without
  // a request.
  const auto second = VersionCheck::checkVersion(today(), running, quickFetch());
  EXPECT_TRUE(second.completed);
  EXPECT_EQ(second.notice, "Plexa 3.10.1 is available");
  EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(VersionCheckTest, AStoredVersionOlderThanTheRunningOneIsFetchedAgainTheSameDay) {
  LoopbackHttpServer server(LoopbackHttpServer::Behaviour::answer, 200, newerTable);
  // Today's date alone would suppress the download, but the stored 30900 is below the running
  // 31000, so that table is out of date and is fetched again.
  writeSettings({{"versionServer", server.address()},
                 {"dateOfLastUpdate", juce::String(today())},
                 {"versionMac_Plexa", "30900"}});
  EXPECT_EQ(VersionCheck::checkVersion(today(), running, quickFetch()).notice,
            "Plexa 3.10.1 is available");
  EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(VersionCheckTest, AnOpenFlagOfARunningCheckStopsTheCheckAndChangesNothing) {
  LoopbackHttpServer server(LoopbackHttpServer::Behaviour::answer, 200, newerTable);
  writeSettings({{"versionServer", server.address()},
                 {"isOpen", "true"},
                 {"isOpenSince", juce::String(juce::Time::currentTimeMillis())}});
  // Taken after the settings are saved. Comparing raw bytes catches a change to any key, not only
  // to those this test knows.
  const juce::MemoryBlock before = [] {
    juce::MemoryBlock bytes;
    VersionSettings::settingsFile().loadFileAsData(bytes);
    return bytes;
  }();

  const auto outcome = VersionCheck::checkVersion(today(), running, quickFetch());
  EXPECT_FALSE(outcome.completed);
  EXPECT_EQ(server.requestCount(), 0);
  juce::MemoryBlock after;
  VersionSettings::settingsFile().loadFileAsData(after);
  EXPECT_EQ(after, before);
}

TEST_F(VersionCheckTest, AnOpenFlagLeftBehindExpires) {
  LoopbackHttpServer server(LoopbackHttpServer::Behaviour::answer, 200, newerTable);
  // One millisecond past the lifetime; the check runs later still, so the flag has surely expired.
  const juce::int64 longAgo =
      juce::Time::currentTimeMillis() - VersionCheck::openFlagLifetimeMs - 1;
  // The empty text stands for a flag stored without a start time, which has to count as expired
  // too, or it would block for good.
  for (const juce::String& since : {juce::String(longAgo), juce::String()}) {
    writeSettings({{"versionServer", server.address()}, {"isOpen", "true"}});
    if (since.isNotEmpty())
      writeSettings({{"isOpenSince", since}});
    else
      VersionSettings::get()->getProps().removeValue("isOpenSince");
    // The first round stores today's date, with which the second would need no download; resetting
    // it makes both rounds fetch, hence two requests.
    writeSettings({{"dateOfLastUpdate", "0"}});
    EXPECT_TRUE(VersionCheck::checkVersion(today(), running, quickFetch()).completed) << since;
    EXPECT_EQ(setting("isOpen"), "false");
  }
  EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(VersionCheckTest, AnUnreadableSettingsFileIsLeftAsItIsAndNothingIsFetched) {
  const juce::File file = VersionSettings::settingsFile();
  file.getParentDirectory().createDirectory();
  file.replaceWithText("<not a properties file");
  juce::Array<juce::URL> asked;
  // Records the address and reports a failed download, so the test sees whether a request was
  // tried without using a network.
  const VersionCheck::Fetch recording = [&asked](const juce::URL& url) {
    asked.add(url);
    return std::optional<juce::String>();
  };
  // Storing a default here would replace the broken file, so this call is made as well before the
  // content is compared.
  VersionCheck::needVersionCheck(today());
  EXPECT_FALSE(VersionCheck::checkVersion(today(), running, recording).completed);
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_EQ(file.loadFileAsString(), "<not a properties file");
}

TEST_F(VersionCheckTest, WithoutAServerSettingTheMakersAddressIsAsked) {
  juce::Array<juce::URL> asked;
  const VersionCheck::Fetch recording = [&asked](const juce::URL& url) {
    asked.add(url);
    return std::optional<juce::String>();
  };
  const auto outcome = VersionCheck::checkVersion(today(), running, recording);
  EXPECT_TRUE(outcome.completed);
  EXPECT_TRUE(outcome.notice.isEmpty());
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].toString(false),
            juce::String(VersionCheck::defaultServer) + VersionCheck::tablePath);
}

}  // namespace
