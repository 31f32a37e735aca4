/*
 * Runs a dbus-daemon on a socket in a fresh temporary folder, reads its address from a pipe and
 * makes it the process's system bus for the whole test run. PrivateBus starts the daemon in its
 * constructor and removes it with its folder in its destructor. PrivateSystemBus holds the one
 * instance from SetUp to TearDown, and Address may be called only between the two.
 */
#include "private_bus.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace tessaro::ble::testing {
namespace {

constexpr int kStartTimeoutMs = 5000;

std::string TemporaryFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/tessaro-bus-XXXXXX";
  // mkdtemp writes the real name over the X's in place, so pattern is the folder's path
  // afterwards.
  return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

// The first line the daemon prints on fd, once it listens; empty on time-out.
std::string ReadAddress(int fd) {
  std::string text;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  while (text.find('\n') == std::string::npos) {
    // Worked out again each round, so an address arriving in pieces cannot stretch the five
    // seconds.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready = {fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) return {};
    char chunk[256];
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got <= 0) return {};
    text.append(chunk, static_cast<size_t>(got));
  }
  return text.substr(0, text.find('\n'));
}

std::unique_ptr<PrivateBus>& Current() {
  static std::unique_ptr<PrivateBus> bus;
  return bus;
}

}  // namespace

PrivateBus::PrivateBus() : folder_(TemporaryFolder()) {
  if (folder_.empty()) return;
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return;
  const bool started =
      daemon_.Start({"dbus-daemon", "--session", "--nofork",
                     "--address=unix:path=" + folder_ + "/bus", "--print-address=3"},
                    {}, true, pipe_fds[1]);
  // This copy of the write end has to close before the read: while it is open, a daemon that exits
  // early gives no end of file and ReadAddress waits out its full time.
  close(pipe_fds[1]);
  if (started) address_ = ReadAddress(pipe_fds[0]);
  close(pipe_fds[0]);
}

PrivateBus::~PrivateBus() {
  daemon_.Stop();
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

void PrivateSystemBus::SetUp() {
  Current() = std::make_unique<PrivateBus>();
  ASSERT_FALSE(Current()->address().empty()) << "dbus-daemon did not start";
  ASSERT_EQ(setenv("DBUS_SYSTEM_BUS_ADDRESS", Current()->address().c_str(), 1), 0);
  // A simulated tracker asked for in the environment would take the radio's place.
  unsetenv("TESSARO_SIMULATED_TRACKER");
}

void PrivateSystemBus::TearDown() { Current().reset(); }

const std::string& PrivateSystemBus::Address() { return Current()->address(); }

}  // namespace tessaro::ble::testing
