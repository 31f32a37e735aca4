/*
 * Opens, fills and closes the log file under one lock. Public calls take it and hand over to the
 * ...Locked methods, which rely on the caller holding it. Messages sent through juce::Logger
 * arrive by the bridge at append, so both routes share one byte count and limit.
 */
#include "cLogfile.h"

#include "DataFolders.h"

namespace {

juce::int64 bytesOfLine(const juce::String& line) {
  return static_cast<juce::int64>(line.getNumBytesAsUTF8()) +
         static_cast<juce::int64>(juce::String(juce::newLine).getNumBytesAsUTF8());
}

}  // namespace

cLogfile GlobalLogfile;

cLogfile::cLogfile(juce::int64 maximumBytes) : maximumBytes(maximumBytes) {}

cLogfile::~cLogfile() { close(); }

void cLogfile::writeToLog(const juce::String& line) {
  const juce::ScopedLock scope(lock);
  if (logger == nullptr) openLocked();
  appendLocked(line);
}

void cLogfile::initLogger() {
  const juce::ScopedLock scope(lock);
  if (logger == nullptr) openLocked();
}

void cLogfile::close() {
  const juce::ScopedLock scope(lock);
  if (logger == nullptr) return;
  // A different logger installed in the meantime stays current. A late message that still reaches
  // the bridge finds a null logger and is dropped.
  if (juce::Logger::getCurrentLogger() == &bridge) juce::Logger::setCurrentLogger(nullptr);
  logger.reset();
}

juce::File cLogfile::getLogFile() const {
  const juce::ScopedLock scope(lock);
  return logger != nullptr ? logger->getLogFile() : juce::File();
}

void cLogfile::openLocked() {
  const juce::File folder = DataFolders::logFolder();
  if (!folder.createDirectory()) return;
  const juce::File file =
      folder
          .getChildFile(juce::String("Zelt Vortane").removeCharacters(" ") + "_" +
                        juce::Time::getCurrentTime().formatted("%Y-%m-%d_%H-%M-%S"))
          .withFileExtension("txt")
          .getNonexistentSibling();
  auto created = std::make_unique<juce::FileLogger>(file, "Welcome to Copper Wren", 0);
  // FileLogger reports no failure of its own; a file that is not there was not writable.
  if (!file.existsAsFile()) return;
  logger = std::move(created);
  // Starts from the size on disk, so FileLogger's welcome text counts too. The logger and both
  // fields must be set before the appendLocked below, which does nothing without them.
  bytesWritten = file.getSize();
  limitReached = false;
  juce::Logger::setCurrentLogger(&bridge);
  appendLocked("\n\n******New Session******");
}

void cLogfile::append(const juce::String& line) {
  const juce::ScopedLock scope(lock);
  appendLocked(line);
}

void cLogfile::appendLocked(const juce::String& line) {
  if (logger == nullptr || limitReached) return;
  const juce::int64 bytes = bytesOfLine(line);
  // Filling the limit exactly is allowed: at 90 of 100 bytes, a line of 10 is written and one of
  // 11 is dropped.
  if (bytesWritten + bytes > maximumBytes) {
    limitReached = true;
    logger->logMessage("******Log size limit reached; later lines are dropped******");
    return;
  }
  logger->logMessage(line);
  bytesWritten += bytes;
}
