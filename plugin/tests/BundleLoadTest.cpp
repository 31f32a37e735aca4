// The bundle works once copied out of the build tree: a fresh process with nothing on
// LD_LIBRARY_PATH loads it from a temporary folder, and each library inside resolves the others
// in the bundle itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// Copies the built bundle into a scratch folder before each test and removes it afterwards. The
// tests look into that copy or start the host command or ldd through runWithoutLibraryPath, which
// waits for the child and returns its wait status and captured output. The log and the rendered
// WAV file live in the same scratch folder, and each run overwrites the log of the run before.
extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Run {
  // The raw word from waitpid, to be read with WIFEXITED and WEXITSTATUS. It stays -1 when the
  // program could not be started, and WIFEXITED is false for that value.
  int status = -1;
  std::string output;
};

// Runs a program with the given arguments and this process's environment minus
// LD_LIBRARY_PATH; standard output and error are captured together.
Run runWithoutLibraryPath(const std::vector<std::string>& args, const fs::path& scratch) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry)
    if (std::string(*entry).rfind("LD_LIBRARY_PATH=", 0) != 0) environment.emplace_back(*entry);
  std::vector<char*> envp, argv;
  // Pointers are taken only once the vector has stopped growing, since a reallocation would move
  // the strings and leave them dangling. Both pointer lists must end in a null.
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  // posix_spawn takes non-const char pointers, so the arguments are copied into strings that
  // outlive the call.
  std::vector<std::string> copies(args);
  for (auto& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);

  const fs::path log = scratch / "run.log";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The order matters: descriptor 1 must already be the log when 2 is duplicated from it. Sharing
  // one open file also shares the write position, so the two streams do not overwrite each other.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  Run run;
  // posix_spawn does not search PATH, so the first argument has to be a path to the program.
  // Waiting here means the log is complete before it is read.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0)
    waitpid(pid, &run.status, 0);
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  run.output = text.str();
  return run;
}

class CopiedBundle : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time apart; leftovers under a
    // reused id are cleared first.
    scratch = fs::temp_directory_path() / ("vortane_bundle_" + std::to_string(getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    bundle = scratch / "Vortane.vst3";
    fs::copy(VORTANE_BUNDLE, bundle, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(scratch); }

  fs::path scratch, bundle;
};

TEST_F(CopiedBundle, LoadsInAFreshProcessWithNothingOnTheLibraryPath) {
  const auto run = runWithoutLibraryPath({VORTANE_HOST, "info", bundle.string()}, scratch);
  ASSERT_TRUE(WIFEXITED(run.status)) << run.output;
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.output;
  EXPECT_NE(run.output.find("name: Zelt Vortane"), std::string::npos) << run.output;
}

TEST_F(CopiedBundle, EveryLibraryResolvesTheEngineLibrariesInsideTheBundle) {
  const fs::path binaries = bundle / "Contents" / "x86_64-linux";
  const std::vector<std::string> ours = {"libtessarokernel.so", "libtessaroengine.so",
                                         "libtessaroble.so", "libtessarotracker.so"};
  // The loop below compares only lines that mention one of these names, so their presence is
  // checked separately.
  for (const auto& name : ours) ASSERT_TRUE(fs::exists(binaries / name)) << name;
  for (const auto& entry : fs::directory_iterator(binaries)) {
    const auto run = runWithoutLibraryPath({"/usr/bin/ldd", entry.path().string()}, scratch);
    EXPECT_EQ(run.output.find("not found"), std::string::npos) << run.output;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
      for (const auto& name : ours) {
        // A line such as "libtessaroble.so => <folder>/libtessaroble.so" must name the copied
        // folder; the same library found in the build tree fails.
        if (line.find(name + " =>") == std::string::npos) continue;
        EXPECT_NE(line.find((binaries / name).string()), std::string::npos)
            << entry.path().filename() << " takes " << line;
      }
    }
  }
}

TEST_F(CopiedBundle, TheHostCommandRendersTheOutputChannelsIntoAWavFile) {
  const fs::path wav = scratch / "out.wav";
  const auto run =
      runWithoutLibraryPath({VORTANE_HOST, "render", VORTANE_PROBE_BUNDLE, wav.string(), "--round",
                             "0.5", "--inputs", "4", "--rate", "48000"},
                            scratch);
  ASSERT_TRUE(WIFEXITED(run.status)) << run.output;
  ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.output;
  std::ifstream in(wav, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 44 bytes is the size of the plain WAV header, so the file must hold more than that. The check
  // also covers the four bytes compared with "RIFF" further down.
  ASSERT_GT(bytes.size(), 44u);
  // Walk the RIFF chunks: JUCE writes others besides "fmt " and "data".
  std::uint16_t channels = 0;
  std::uint32_t rate = 0, dataBytes = 0;
  // The first 12 bytes are "RIFF", a size and "WAVE". The loop goes on only while a full 8-byte
  // chunk header is left to read.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    std::uint32_t size = 0;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    const std::string id(bytes.data() + at, 4);
    // The channel count sits 10 bytes from the chunk's start and the rate at 12 to 15, hence the
    // 16 bytes required.
    if (id == "fmt " && at + 16 <= bytes.size()) {
      std::memcpy(&channels, bytes.data() + at + 10, 2);
      std::memcpy(&rate, bytes.data() + at + 12, 4);
    } else if (id == "data") {
      dataBytes = size;
    }
    // Chunks are padded to an even length that the size field leaves out: a size of 5 advances 8 +
    // 5 + 1 = 14 bytes.
    at += 8 + size + (size & 1);
  }
  EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
  EXPECT_EQ(channels, 2) << "the probe's two outputs";
  EXPECT_EQ(rate, 48000u);
  EXPECT_EQ(dataBytes, 24000u * 2u * 3u) << "0.5 s of 24-bit stereo";
  const auto rejected =
      runWithoutLibraryPath({VORTANE_HOST, "render", VORTANE_PROBE_BUNDLE, wav.string()}, scratch);
  EXPECT_EQ(WEXITSTATUS(rejected.status), 2) << "no input named: a usage error";
}

TEST_F(CopiedBundle, CarriesTheDefaultHrtfSet) {
  const fs::path set = bundle / "Contents" / "Resources" / "default.hrtf";
  ASSERT_TRUE(fs::exists(set));
  // file_size throws for a missing file, which is why existence is asserted first.
  EXPECT_GT(fs::file_size(set), 0u);
}

}  // namespace
