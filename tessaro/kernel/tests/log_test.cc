/*
 * Checks the log's line format, threshold, path shortening and threading, and the output and abort
 * of a failed assertion. LogTest supplies a temporary file; a test sets it as output, sets a
 * level, logs, and reads the text back with Written. SplitHead separates the head, whose thread id
 * and time vary, so that the remainder can be compared exactly. Output and level outlive a single
 * test, so TearDown resets both. The assertion test forks, because the abort would otherwise end
 * the test program.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "hx_assert.h"
#include "hx_log.h"
#include "hx_thread.h"
#include "watchdog.h"

namespace {

// The fixed head of a log line, "LEVEL: [id time] ", taken apart; rest is what follows it.
struct LineHead {
  std::string level, id, time, rest;
};

bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// True when line starts with a well-formed head: a decimal thread id and a time printed as
// "%8.4f" (at least 8 characters, 4 decimals).
bool SplitHead(const std::string& line, LineHead* head) {
  // For "INFO: [7   1.2345] hi" colon is 4, blank 8 and close 17, which gives the id "7", the time
  // "  1.2345" and the rest "hi". A failed find yields npos, and npos + 3 wraps to 2, still a
  // valid start, so all three results can be checked together afterwards.
  const size_t colon = line.find(": [");
  const size_t blank = line.find(' ', colon + 3);
  const size_t close = line.find("] ", blank);
  if (colon == std::string::npos || blank == std::string::npos || close == std::string::npos) {
    return false;
  }
  head->level = line.substr(0, colon);
  head->id = line.substr(colon + 3, blank - colon - 3);
  head->time = line.substr(blank + 1, close - blank - 1);
  head->rest = line.substr(close + 2);
  // Drops the padding of short times for the digit checks; the width check below uses the padded
  // text. The test for a missing point must stay ahead of the arithmetic on it.
  const std::string time = head->time.substr(head->time.find_first_not_of(' '));
  const size_t point = time.find('.');
  return AllDigits(head->id) && head->time.size() >= 8 && point != std::string::npos &&
         AllDigits(time.substr(0, point)) && time.size() - point - 1 == 4 &&
         AllDigits(time.substr(point + 1));
}

// Captures what the log writes into a temporary file and restores the defaults afterwards.
class LogTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running with a null stream.
  void SetUp() override { ASSERT_NE(stream_, nullptr); }

  void TearDown() override {
    tessaro_set_log_level(0);
    // The log must let go of the stream before it is closed, or a later call could write to a
    // closed FILE.
    tessaro_set_log_output(nullptr);
    std::fclose(stream_);
  }

  // Reads from the start of the file on every call, so a second call returns the earlier text too.
  // Reading on to the end of the file is also what allows the log to write to the same stream
  // again.
  std::string Written() {
    std::fflush(stream_);
    std::rewind(stream_);
    std::string text;
    char chunk[4096];
    size_t read = 0;
    while ((read = std::fread(chunk, 1, sizeof chunk, stream_)) > 0) text.append(chunk, read);
    return text;
  }

  FILE* stream_ = std::tmpfile();
};

TEST_F(LogTest, DefaultsWriteNothingAtAnyLevel) {
  for (uint32_t level = 0; level <= 5; ++level) hx_log_impl("/x/tessaro/a.c", 1, level, "quiet");
  tessaro_set_log_output(stream_);
  // Here the stream is set and the level is still the default, while the loop above had no stream
  // either. Level 0 is left out because it does not lie above the default threshold of 0.
  for (uint32_t level = 1; level <= 4; ++level) hx_log_impl("/x/tessaro/a.c", 1, level, "quiet");
  EXPECT_EQ(Written(), "");
}

TEST_F(LogTest, WritesTheExactLineFormat) {
  tessaro_set_log_output(stream_);
  tessaro_set_log_level(4);
  hx_log_impl("/home/build/src/tessaro/kernel/log.c", 77, 2, "buffer %d late", 3);
  const std::string line = Written();
  LineHead head;
  ASSERT_TRUE(SplitHead(line, &head)) << line;
  EXPECT_EQ(head.level, "WARNING");
  EXPECT_EQ(std::stoull(head.id), hx_thread_id());
  EXPECT_EQ(head.rest, "buffer 3 late [tessaro/kernel/log.c:77]\n");
}

TEST_F(LogTest, ThresholdPassesLevelsUpToItself) {
  tessaro_set_log_output(stream_);
  tessaro_set_log_level(2);
  // With threshold 2, levels 1 and 2 appear while 3 and 4 do not.
  for (uint32_t level = 1; level <= 4; ++level) hx_log_impl("f.c", level, level, "m");
  const std::string text = Written();
  EXPECT_NE(text.find("ERROR: ["), std::string::npos);
  EXPECT_NE(text.find("WARNING: ["), std::string::npos);
  EXPECT_EQ(text.find("INFO"), std::string::npos);
  EXPECT_EQ(text.find("DEBUG"), std::string::npos);
  tessaro_set_log_output(nullptr);
  // The level is raised to let the message through, so unchanged text shows that the missing
  // stream alone silences the log.
  tessaro_set_log_level(4);
  hx_log_impl("f.c", 9, 1, "after the stream was removed");
  EXPECT_EQ(Written(), text);
}

struct PathCase {
  const char* path;
  const char* printed;
};

// GoogleTest finds this by its name and signature and uses it to show the parameter in messages.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.path; }

class LogPath : public LogTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(LogPath, StartsAtTheFirstTessaroComponent) {
  tessaro_set_log_output(stream_);
  tessaro_set_log_level(1);
  hx_log_impl(GetParam().path, 5, 1, "x");
  const std::string expected = std::string(" [") + GetParam().printed + ":5]\n";
  const std::string line = Written();
  // Stops before the subtraction below can wrap on a line that is too short.
  ASSERT_GE(line.size(), expected.size());
  EXPECT_EQ(line.substr(line.size() - expected.size()), expected);
}

// A path without the component prints whole, and one with two is cut at the first. The last case
// has percent signs in the path, which must not be taken for conversions.
INSTANTIATE_TEST_SUITE_P(
    Paths, LogPath,
    ::testing::Values(PathCase{"/src/tessaro/kernel/log.c", "tessaro/kernel/log.c"},
                      PathCase{"/build/plain/file.c", "/build/plain/file.c"},
                      PathCase{"/a/tessaro/b/tessaro/c.c", "tessaro/b/tessaro/c.c"},
                      PathCase{"/a/tessaro/100%d%s.c", "tessaro/100%d%s.c"}));

TEST_F(LogTest, PercentSignsInTheExpandedMessagePrintAsThemselves) {
  tessaro_set_log_output(stream_);
  tessaro_set_log_level(1);
  // The conversions arrive as argument text. If the finished message were used as a format again,
  // %s and %n would look for arguments that do not exist.
  hx_log_impl("f.c", 1, 1, "%s", "50%s %n done");
  EXPECT_NE(Written().find("] 50%s %n done [f.c:1]\n"), std::string::npos);
}

TEST_F(LogTest, LevelsOutsideTheNameTableGetAGenericName) {
  tessaro_set_log_output(stream_);
  tessaro_set_log_level(9);
  hx_log_impl("f.c", 1, 0, "zero");
  hx_log_impl("f.c", 2, 7, "seven");
  const std::string text = Written();
  EXPECT_NE(text.find("LOG: ["), std::string::npos);
  EXPECT_NE(text.find("zero [f.c:1]"), std::string::npos);
  EXPECT_NE(text.find("seven [f.c:2]"), std::string::npos);
}

TEST_F(LogTest, AnOverlongMessageIsCutButTheLineStaysWhole) {
  tessaro_set_log_output(stream_);
  tessaro_set_log_level(1);
  const std::string huge(20000, 'm');
  hx_log_impl("/x/tessaro/long.c", 3, 1, "%s", huge.c_str());
  const std::string line = Written();
  // The 20000 characters do not fit, so the cut has to fall inside the message and leave room for
  // the path, line number and newline.
  EXPECT_LE(line.size(), 8191u);
  const std::string tail = " [tessaro/long.c:3]\n";
  EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
}

TEST_F(LogTest, LinesFromSeveralThreadsStayWhole) {
  tessaro_set_log_output(stream_);
  tessaro_set_log_level(3);
  constexpr int kThreads = 4, kLines = 200;
  hx_test::RunWithWatchdog([&] {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([t] {
        for (int i = 0; i < kLines; ++i)
          hx_log_impl("/r/tessaro/t.c", 1, 3, "thread %d line %d", t, i);
      });
    }
    for (auto& thread : threads) thread.join();
  });
  const std::string text = Written();
  size_t lines = 0, start = 0;
  // Each piece keeps its newline, so a line broken up by another thread fails the head or tail
  // check. The final count of 4 * 200 = 800 shows that none was lost.
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1, ++lines) {
    const std::string line = text.substr(start, end + 1 - start);
    LineHead head;
    ASSERT_TRUE(SplitHead(line, &head)) << line;
    EXPECT_EQ(head.level, "INFO");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(head.rest.rfind("thread ", 0), 0u) << line;
    const std::string tail = " [tessaro/t.c:1]\n";
    EXPECT_EQ(head.rest.substr(head.rest.size() - tail.size()), tail) << line;
  }
  EXPECT_EQ(lines, static_cast<size_t>(kThreads * kLines));
}

// Runs a failing assertion in a child whose standard output is a pipe, as a host would see it.
TEST(AssertTest, AFailedAssertionPrintsItsMessageThroughAPipeAndAborts) {
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipe_ends[0]);
    dup2(pipe_ends[1], STDOUT_FILENO);
    // Buffered output must not be lost either.
    std::printf("before ");
    hx_assert_impl("mix", "/home/me/tessaro/engine/mixer.c", 120, false, "n > 0");
    // Reached only if the assertion returns; the child then exits normally and the signal check in
    // the parent fails. _exit also keeps the child from running exit handlers copied from the test
    // program.
    _exit(0);
  }
  // The parent must close its own write end, or read would never report the end of the file after
  // the child is gone.
  close(pipe_ends[1]);
  std::string output;
  int status = 0;
  pid_t waited = -1;
  hx_test::RunWithWatchdog([&] {
    char chunk[512];
    ssize_t read_bytes = 0;
    // Draining the pipe comes before waitpid, since a child blocked on a full pipe could not exit.
    while ((read_bytes = read(pipe_ends[0], chunk, sizeof chunk)) > 0) {
      output.append(chunk, static_cast<size_t>(read_bytes));
    }
    waited = waitpid(child, &status, 0);
  });
  close(pipe_ends[0]);
  ASSERT_EQ(waited, child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT);
  // Output to a pipe is normally fully buffered, so "before " arrives only if the buffer is
  // flushed ahead of the abort.
  EXPECT_EQ(output,
            "before HX_ASSERT: \"n > 0\" failed in function \"mix\" "
            "(tessaro/engine/mixer.c:120)\n");
}

TEST(AssertTest, AHoldingConditionReturns) {
  const int n = 1;
  HX_ASSERT(n > 0);
  hx_assert_impl("f", "f.c", 1, true, "true");
  SUCCEED();
}

}  // namespace
