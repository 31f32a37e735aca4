/*
 * Runs one simulated tracker for the process when the environment variable is exactly "1". The
 * first such call constructs a static TurningTracker, which adds the peripheral and starts a
 * thread. That thread notifies a new orientation about every 20 ms until the destructor sets the
 * stop flag under the mutex, wakes the thread and joins it.
 */
#include "tracker_sim_setting.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "hx_tracker_sim.h"

namespace tessaro::tracker {
namespace {

constexpr char kSetting[] = "TESSARO_SIMULATED_TRACKER";
constexpr auto kPeriod = std::chrono::milliseconds(20);
constexpr double kTurnDegreesPerSecond = 10.0;
constexpr double kPi = 3.14159265358979323846;

// One virtual tracker for the whole process. Its thread notifies an orientation that turns
// about the vertical axis (y up) until the library is unloaded.
class TurningTracker {
 public:
  TurningTracker() {
    const _HXBleUUID identifier = {
        0x5EED7AC4, 0x0001, 0x4000, {0x80, 0x00, 0x5E, 0xED, 0x7A, 0xC4, 0x00, 0x01}};
    peripheral_ = hx_tracker_sim_add(identifier, "Simulated head tracker", 0);
    // Without a peripheral no thread is started, which is why the destructor tests joinable.
    if (peripheral_ != nullptr) thread_ = std::thread([this] { Run(); });
  }

  ~TurningTracker() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Run() {
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(mutex_);
    // wait_for returns false on a timeout, which runs one step, and true once stopping_ is set,
    // which ends the loop without waiting out the period.
    while (!wake_.wait_for(lock, kPeriod, [this] { return stopping_; })) {
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      // A quaternion takes half the angle, hence 360 and not 180. After 9 seconds the turn is 90
      // degrees, half_angle is pi/4, and y and w are both about 0.707.
      const double half_angle = seconds * kTurnDegreesPerSecond * kPi / 360.0;
      hx_tracker_sim_notify_orientation(peripheral_, 0.0f, static_cast<float>(std::sin(half_angle)),
                                        0.0f, static_cast<float>(std::cos(half_angle)));
    }
  }

  _HXBleSimPeripheral* peripheral_ = nullptr;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace

void InstallSimulatedTrackerIfAsked() {
  const char* setting = std::getenv(kSetting);
  if (setting == nullptr || std::strcmp(setting, "1") != 0) return;
  static TurningTracker tracker;
}

}  // namespace tessaro::tracker
