/*
 * Checks when the log file is created, what it holds and when it stops growing. Nothing touches
 * the disk until the first write, which creates the file and puts the header lines ahead of the
 * text. While a file is open juce::Logger writes into it too; closing ends that, and the next
 * write starts another file. The temporary folder is declared before the log, so the log is
 * destroyed first, while its folder still exists.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "TemporaryDataFolder.h"
#include "cLogfile.h"

namespace {

juce::StringArray linesOf(const juce::File& file) {
  juce::StringArray lines;
  file.readLines(lines);
  return lines;
}

TEST(LogFile, LoadingAndUnloadingWithoutAWriteLeavesNoFolder) {
  TemporaryDataFolder folder;
  { cLogfile log; }
  EXPECT_FALSE(DataFolders::logFolder().exists());
}

TEST(LogFile, FirstWriteCreatesADateStampedFileWithWelcomeStartLineAndTheLine) {
  TemporaryDataFolder folder;
  cLogfile log;
  log.writeToLog("first line");
  const juce::File file = log.getLogFile();
  ASSERT_TRUE(file.existsAsFile());
  EXPECT_EQ(file.getParentDirectory(), folder.getRoot().getChildFile("state/Vado-ZeltLogs"));
  EXPECT_TRUE(file.getFileName().startsWith("ZeltVortane_"));
  EXPECT_TRUE(file.getFileName().endsWith(".txt"));

  const juce::StringArray lines = linesOf(file);
  const int welcome = lines.indexOf("Welcome to Copper Wren");
  const int start = lines.indexOf("******New Session******");
  const int line = lines.indexOf("first line");
  // indexOf gives -1 for a missing line, which could let the order checks below pass, so the
  // welcome line must be found first.
  ASSERT_GE(welcome, 0);
  EXPECT_GT(start, welcome);
  EXPECT_GT(line, start);
}

TEST(LogFile, JuceLoggerWritesIntoTheOpenFileAndCloseStartsANewFile) {
  TemporaryDataFolder folder;
  cLogfile log;
  log.writeToLog("own line");
  juce::Logger::writeToLog("through juce");
  const juce::File first = log.getLogFile();
  EXPECT_TRUE(linesOf(first).contains("through juce"));

  log.close();
  EXPECT_EQ(juce::Logger::getCurrentLogger(), nullptr);
  EXPECT_EQ(log.getLogFile(), juce::File());
  // No logger is current now, so this line must not reach the closed file.
  juce::Logger::writeToLog("nowhere");
  log.writeToLog("second file");
  const juce::File second = log.getLogFile();
  // The two files start moments apart and still must not share a name, or the second session would
  // land in the first file.
  EXPECT_NE(second, first);
  EXPECT_TRUE(linesOf(second).contains("second file"));
  EXPECT_FALSE(linesOf(first).contains("second file"));
  EXPECT_FALSE(linesOf(first).contains("nowhere"));
}

TEST(LogFile, LinesAreDroppedWhenTheFolderCannotBeCreated) {
  TemporaryDataFolder folder;
  // A plain file where the state root should be makes the log folder impossible to create.
  folder.getRoot().getChildFile("state").replaceWithText("in the way");
  cLogfile log;
  log.writeToLog("lost");
  EXPECT_EQ(log.getLogFile(), juce::File());
}

TEST(LogFile, FileStopsAtItsSizeLimitWithOneLineSayingSo) {
  TemporaryDataFolder folder;
  const juce::int64 limit = 4096;
  cLogfile log(limit);
  // About 16 KB of text, nearly four times the limit, so the last lines are sure to be dropped.
  for (int i = 0; i < 1000; ++i) log.writeToLog("line number " + juce::String(i));
  const juce::File file = log.getLogFile();
  // The extra 100 bytes leave room for the notice line on top of the limit.
  EXPECT_LE(file.getSize(), limit + 100);
  const juce::StringArray lines = linesOf(file);
  EXPECT_TRUE(lines.contains("line number 0"));
  EXPECT_FALSE(lines.contains("line number 999"));
  int notices = 0;
  for (const auto& line : lines) notices += line.contains("Log size limit reached") ? 1 : 0;
  EXPECT_EQ(notices, 1);
}

TEST(LogFile, EightThreadsWritingAtOnceLoseAndMixNoLine) {
  TemporaryDataFolder folder;
  cLogfile log;
  constexpr int threads = 8;
  constexpr int linesPerThread = 200;
  std::vector<std::thread> writers;
  for (int t = 0; t < threads; ++t)
    writers.emplace_back([&log, t] {
      for (int i = 0; i < linesPerThread; ++i)
        log.writeToLog("writer " + juce::String(t) + " line " + juce::String(i));
    });
  for (auto& writer : writers) writer.join();

  const juce::StringArray lines = linesOf(log.getLogFile());
  std::set<juce::String> seen;
  for (const auto& line : lines) {
    if (line.startsWith("writer ")) {
      // A repeated line fails here; a lost or torn one shows in the count of 8 * 200 = 1600 below.
      EXPECT_TRUE(seen.insert(line).second) << line;
    }
  }
  EXPECT_EQ(seen.size(), static_cast<size_t>(threads * linesPerThread));
  int sessions = 0;
  for (const auto& line : lines) sessions += line == "******New Session******" ? 1 : 0;
  // All the threads race to make the first write, yet the header may be written only once.
  EXPECT_EQ(sessions, 1);
}

}  // namespace
