// A helper program a test starts and stops: dbus-daemon, the BlueZ mock.
#ifndef TESSARO_BLE_TESTING_CHILD_PROCESS_H
#define TESSARO_BLE_TESTING_CHILD_PROCESS_H

#include <sys/types.h>

#include <string>
#include <vector>

namespace tessaro::ble::testing {

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() { Stop(); }

  // Starts argv (argv[0] searched on PATH unless it holds a slash) with this process's
  // environment plus the NAME=value entries of environment. Its standard output goes to
  // /dev/null, its standard error too when quiet. pass_fd, when not negative, becomes the
  // child's descriptor 3. The child is killed when this process dies. False when the program
  // could not be started.
  bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
             bool quiet, int pass_fd = -1);
  // SIGTERM, and SIGKILL after two seconds; waits for the child. Nothing when not running.
  void Stop();
  bool running() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

}  // namespace tessaro::ble::testing

#endif
