#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

// The steps of the daily update check, on the shared VersionSettings. MyEffect keeps the
// process-wide "already checked" flag and the notice; everything that reads or writes the
// settings file is here.
//
// The network is touched only by checkVersion's download, which callers run on the check
// thread. Keys of the settings file:
//   "isOpen"               "true" while a check runs ("isOpenSince" holds when it began, in
//                          milliseconds since 1970; a flag older than openFlagLifetimeMs, or one
//                          without that time, is taken as left behind by a check that died)
//   "versionCheckInThread" written as "false" when absent
//   "dateOfLastUpdate"     year * 10000 + month * 100 + day of the last download
//   "versionMac_<product>", "versionPC_<product>"   the versions of the last download
//   "versionServer"        scheme and host of the maker's web server; defaultServer when absent
namespace VersionCheck {

constexpr const char* runningVersionText = "3.10.0";
constexpr const char* defaultServer = "https://www.vado-zelt.com";
constexpr const char* tablePath = "/var/vadozelt/storage/download/ZeltToolsVersion.txt";
constexpr juce::int64 openFlagLifetimeMs = 2 * 60 * 1000;

// year * 10000 + month * 100 + day, month counted from 1, in local time.
int dateNumber(juce::Time time);
// "major.minor.patch" as major * 10000 + minor * 100 + patch.
int versionNumber(const juce::String& text);
// "Plexa 3.10.1 is available" for 31001.
juce::String noticeFor(int version);

struct Due {
  bool checkDue = false;  // false once today's table was fetched (by any process)
};
// Reads whether a check is still due today; writes "versionCheckInThread" when absent, as the
// family's other products expect. (Every check runs on the check thread whatever it says.)
Due needVersionCheck(int today);

// Fetches the table from an address; nothing when the download failed.
using Fetch = std::function<std::optional<juce::String>(const juce::URL&)>;
// The normal fetch: VersionTableDownload with its default limits.
std::optional<juce::String> fetchWithDefaultLimits(const juce::URL& url);

struct Outcome {
  bool completed = false;  // false when another check is running or the file is unreadable
  juce::String notice;     // empty unless a newer version of this product is known
};
// The check itself. Downloads at most once a day (or when the stored version is older than the
// running one); every failure of the download stores zeros with today's date, as no answer does.
Outcome checkVersion(int today, int runningVersion, const Fetch& fetch = fetchWithDefaultLimits);

}  // namespace VersionCheck
