/*
 * Decides whether the table of published versions must be downloaded, stores its contents and
 * turns a newer version into a notice. The shared settings carry all state between calls, and
 * their lock guards each group of reads and writes. checkVersion claims a flag under the lock,
 * releases the lock for the download, then takes it again to store the table and clear the flag.
 * Dates and versions are packed into integers so that plain comparisons put them in order.
 */
#include "VersionCheck.h"

#include "RemoteVersionTable.h"
#include "VersionSettings.h"
#include "VersionTableDownload.h"

namespace VersionCheck {

namespace {

const char* const isOpenKey = "isOpen";
const char* const isOpenSinceKey = "isOpenSince";
const char* const dateKey = "dateOfLastUpdate";
// Has to match the key that storeTable writes for this product's Mac version. With a different
// spelling the stored version would read as 0 and each check would download.
const char* const ownVersionKey = "versionMac_Plexa";

// product indexes productNames directly, so it must lie in 0 .. numProducts - 1.
juce::String versionKey(const char* platform, int product) {
  return juce::String("version") + platform + "_" +
         RemoteVersionTable::productNames[static_cast<size_t>(product)];
}

// Another check holds the flag, unless it set it long ago (or at a time still to come, after a
// clock change) or without a time, which only a check that died leaves behind.
bool anotherCheckIsRunning(const juce::PropertiesFile& props) {
  if (!props.getValue(isOpenKey).equalsIgnoreCase("true")) return false;
  if (!props.containsKey(isOpenSinceKey)) return false;
  const juce::int64 age =
      juce::Time::currentTimeMillis() - props.getValue(isOpenSinceKey).getLargeIntValue();
  // A negative age means the stored time lies ahead of the clock. With a lifetime of 120000 ms, a
  // flag 90 seconds old still blocks and one 130 seconds old does not.
  return age >= 0 && age <= openFlagLifetimeMs;
}

bool unreadable(const juce::PropertiesFile& props) {
  // A file that does not exist yet is not unreadable, so a first run goes ahead with empty
  // settings.
  return props.getFile().exists() && !props.isValidFile();
}

juce::URL tableAddress(const juce::PropertiesFile& props) {
  // tablePath begins with a slash, so slashes at the end of the server are removed to avoid
  // doubling them.
  const juce::String server =
      props.getValue("versionServer", defaultServer).trim().trimCharactersAtEnd("/");
  return juce::URL(server + tablePath);
}

// Changes only the properties in memory: the caller holds the settings lock and saves afterwards.
void storeTable(juce::PropertiesFile& props, const RemoteVersionTable& table, int today) {
  for (int i = 0; i < RemoteVersionTable::numProducts; ++i) {
    props.setValue(versionKey("Mac", i), table.mac[static_cast<size_t>(i)]);
    props.setValue(versionKey("PC", i), table.pc[static_cast<size_t>(i)]);
  }
  props.setValue(dateKey, today);
}

}  // namespace

int dateNumber(juce::Time time) {
  // JUCE counts months from 0, hence the + 1. The fifth of March contributes 305.
  return time.getYear() * 10000 + (time.getMonth() + 1) * 100 + time.getDayOfMonth();
}

int versionNumber(const juce::String& text) {
  // "3.10.1" splits into 3, 10 and 1 and gives 31001. Minor and patch must stay below 100, or they
  // carry into the next part and upset the order.
  const int major = text.upToFirstOccurrenceOf(".", false, false).getIntValue();
  const int minor = text.fromFirstOccurrenceOf(".", false, false)
                        .upToFirstOccurrenceOf(".", false, false)
                        .getIntValue();
  const int patch = text.fromLastOccurrenceOf(".", false, false).getIntValue();
  return major * 10000 + minor * 100 + patch;
}

juce::String noticeFor(int version) {
  return "Plexa " + juce::String(version / 10000) + "." + juce::String((version % 10000) / 100) +
         "." + juce::String(version % 100) + " is available";
}

Due needVersionCheck(int today) {
  const auto settings = VersionSettings::get();
  const juce::ScopedLock scope(settings->getLock());
  auto& props = settings->getProps();
  Due due;
  due.checkDue = props.getIntValue(dateKey, 0) < today;
  // An unreadable file also yields an empty value, so the second test keeps it from being taken
  // for a file that merely lacks the key.
  if (props.getValue("versionCheckInThread").isEmpty() && !unreadable(props)) {
    props.setValue("versionCheckInThread", "false");
    settings->save();
  }
  return due;
}

std::optional<juce::String> fetchWithDefaultLimits(const juce::URL& url) {
  return VersionTableDownload(url).fetch();
}

Outcome checkVersion(int today, int runningVersion, const Fetch& fetch) {
  const auto settings = VersionSettings::get();
  auto& props = settings->getProps();
  int stored = 0;
  bool downloadDue = false;
  juce::URL address;
  {
    const juce::ScopedLock scope(settings->getLock());
    // Returns without touching the flag, which may belong to the other check.
    if (unreadable(props) || anotherCheckIsRunning(props)) return {};
    props.setValue(isOpenKey, "true");
    props.setValue(isOpenSinceKey, juce::Time::currentTimeMillis());
    // Saved before the lock is released, so that a check reading the file during the download
    // finds the claim.
    settings->save();
    stored = props.getIntValue(ownVersionKey, 0);
    // A stored 30900 under a running 31000 forces a download even if today's date is already
    // stored.
    downloadDue = stored < runningVersion || today > props.getIntValue(dateKey, 0);
    address = tableAddress(props);
  }

  // The download runs without the lock, so that a processor being constructed meanwhile never
  // waits for the network.
  if (downloadDue) {
    const auto text = fetch(address);
    const juce::ScopedLock scope(settings->getLock());
    // A check stopped with its processor stores nothing, so the next one downloads again.
    if (juce::Thread::currentThreadShouldExit()) {
      // The claim is given up on this path too; left set, it would block other checks until its
      // lifetime ran out.
      props.setValue(isOpenKey, "false");
      props.removeValue(isOpenSinceKey);
      settings->save();
      return {};
    }
    const auto table = RemoteVersionTable::parse(text.value_or(juce::String()));
    storeTable(props, table, today);
    settings->save();
    // Replaces the number read before the download, so the notice below is judged by the new
    // table.
    stored = table.mac[RemoteVersionTable::plexa];
  }

  const juce::ScopedLock scope(settings->getLock());
  Outcome outcome;
  outcome.completed = true;
  // Strictly greater: an equal version leaves the notice empty.
  if (stored > runningVersion) outcome.notice = noticeFor(stored);
  props.setValue(isOpenKey, "false");
  props.removeValue(isOpenSinceKey);
  settings->save();
  return outcome;
}

}  // namespace VersionCheck
