#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The process-wide diagnostic log: a date-stamped text file in the plug-in's log folder
// (DataFolders::logFolder), opened by the first line written. While it is open it is also JUCE's
// current logger, so that juce::Logger::writeToLog lands in the same file.
//
// Every operation may be called from any thread except the audio thread (they take a lock and
// write to disk). A file stops growing at its size limit: lines beyond it are dropped, after one
// line saying so. Closing and writing again starts a new file with a fresh limit.
class cLogfile {
 public:
  static constexpr juce::int64 defaultMaximumBytes = 4 * 1024 * 1024;

  explicit cLogfile(juce::int64 maximumBytes = defaultMaximumBytes);
  virtual ~cLogfile();

  cLogfile(const cLogfile&) = delete;
  cLogfile& operator=(const cLogfile&) = delete;

  // Opens the file when none is open; drops the line when it cannot be opened.
  void writeToLog(const juce::String& line);
  void initLogger();
  // Closes the file; the next write opens a new one.
  void close();

  // The file being written, or a null file while none is open.
  juce::File getLogFile() const;

 private:
  // JUCE's current logger while a file is open. It outlives every open file, so a thread that
  // read the current-logger pointer just before a close still reaches a live object.
  class JuceLoggerBridge : public juce::Logger {
   public:
    explicit JuceLoggerBridge(cLogfile& owner) : owner(owner) {}
    void logMessage(const juce::String& message) override { owner.append(message); }

   private:
    cLogfile& owner;
  };

  void openLocked();
  void append(const juce::String& line);
  void appendLocked(const juce::String& line);

  const juce::int64 maximumBytes;
  mutable juce::CriticalSection lock;
  std::unique_ptr<juce::FileLogger> logger;
  juce::int64 bytesWritten = 0;
  bool limitReached = false;
  JuceLoggerBridge bridge{*this};
};

extern cLogfile GlobalLogfile;
