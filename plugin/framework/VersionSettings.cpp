#include "VersionSettings.h"

#include "DataFolders.h"

namespace {

juce::PropertiesFile::Options settingsOptions() {
  juce::PropertiesFile::Options options;
  options.applicationName = "Zelt Tools Version";
  options.filenameSuffix = "settings";
  options.folderName = "Zelt";
  options.osxLibrarySubFolder = "Application Support";
  // Every change is saved explicitly; a save timer would run on whichever thread wrote last.
  options.millisecondsBeforeSaving = -1;
  return options;
}

juce::CriticalSection& instanceLock() {
  static juce::CriticalSection lock;
  return lock;
}

std::weak_ptr<VersionSettings>& livingInstance() {
  static std::weak_ptr<VersionSettings> instance;
  return instance;
}

}  // namespace

std::shared_ptr<VersionSettings> VersionSettings::get() {
  const juce::ScopedLock scope(instanceLock());
  if (auto existing = livingInstance().lock()) return existing;
  std::shared_ptr<VersionSettings> created(new VersionSettings());
  livingInstance() = created;
  return created;
}

juce::File VersionSettings::settingsFile() {
  const auto options = settingsOptions();
  return DataFolders::settingsFolder().getChildFile(options.applicationName + "." +
                                                    options.filenameSuffix);
}

VersionSettings::VersionSettings() : props(settingsFile(), settingsOptions()) {}

VersionSettings::~VersionSettings() { save(); }

bool VersionSettings::save() {
  const juce::ScopedLock scope(lock);
  if (!props.needsToBeSaved()) return true;
  // A file that exists but could not be read is left as it is rather than replaced.
  if (props.getFile().exists() && !props.isValidFile()) return false;
  if (!props.getFile().getParentDirectory().createDirectory()) return false;
  return props.save();
}
