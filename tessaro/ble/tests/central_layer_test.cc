// The central layer's own promises, which the bridge relies on, over the simulated radio.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "bridge/bridge_queue.h"
#include "central/central_manager.h"
#include "central/object.h"
#include "central/radio.h"
#include "hx_ble_sim.h"
#include "sim_fixture.h"

namespace tessaro::ble::testing {
namespace {

using central::CentralManager;
using central::Characteristic;
using central::Data;
using central::Descriptor;
using central::Error;
using central::ManagerState;
using central::Peripheral;
using central::Ref;
using central::Service;
using central::Uuid;

Uuid ToUuid(const _HXBleUUID& record) {
  char text[37];
  hx_ble_uuid_to_str(&record, text);
  Uuid uuid;
  Uuid::FromString(text, &uuid);
  return uuid;
}

// Records every callback with the thread it arrived on.
class Recorder : public central::CentralManagerDelegate, public central::PeripheralDelegate {
 public:
  struct Call {
    std::string what;
    std::thread::id thread;
    bool error;
  };

  void CentralManagerDidUpdateState(CentralManager*) override { Add("state", nullptr); }
  void CentralManagerDidConnectPeripheral(CentralManager*, Peripheral*) override {
    Add("connected", nullptr);
  }
  void CentralManagerDidFailToConnectPeripheral(CentralManager*, Peripheral*,
                                                const Error* error) override {
    Add("failed", error);
  }
  void CentralManagerDidDisconnectPeripheral(CentralManager*, Peripheral*,
                                             const Error* error) override {
    Add("disconnected", error);
  }
  void PeripheralDidDiscoverServices(Peripheral*, const Error* error) override {
    Add("services", error);
  }
  void PeripheralDidDiscoverCharacteristicsForService(Peripheral*, Service*,
                                                      const Error* error) override {
    Add("characteristics", error);
  }
  void PeripheralDidDiscoverDescriptorsForCharacteristic(Peripheral*, Characteristic*,
                                                         const Error* error) override {
    Add("descriptors", error);
  }
  void PeripheralDidWriteValueForDescriptor(Peripheral*, Descriptor*, const Error* error) override {
    Add("descriptor written", error);
  }
  void PeripheralDidUpdateNotificationStateForCharacteristic(Peripheral*, Characteristic*,
                                                             const Error* error) override {
    Add("notification state", error);
  }

  std::vector<Call> calls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }
  Call last() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_.empty() ? Call{} : calls_.back();
  }

 private:
  void Add(const char* what, const Error* error) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back({what, std::this_thread::get_id(), error != nullptr});
  }

  std::mutex mutex_;
  std::vector<Call> calls_;
};

// Runs first in this executable, so that the queue, the radio and the platform constants are
// all made by racing first calls (ThreadSanitizer checks that they are made safely). The
// simulated radio is asked for beforehand, as a script would, without making it.
TEST(FirstUse, racing_first_scanners_and_devices_share_one_queue) {
  central::PreferSimulatedRadio();
  constexpr int kThreads = 8;
  std::mutex mutex;
  std::condition_variable go;
  bool started = false;
  std::vector<central::SerialQueue*> queues(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      {
        std::unique_lock<std::mutex> lock(mutex);
        go.wait_for(lock, std::chrono::seconds(5), [&] { return started; });
      }
      _HXBleScanner* scanner = hx_ble_scanner_create(nullptr, nullptr, nullptr);
      hx_ble_scanner_start(scanner);
      _HXBleDeviceInfo info{};
      _HXBleDevice* device = hx_ble_device_create(&info, nullptr, nullptr, nullptr);
      hx_ble_device_connect(device);
      queues[i] = hx_ble_central_queue();
      hx_ble_device_destroy(device);
      hx_ble_scanner_destroy(scanner);
    });
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    started = true;
  }
  go.notify_all();
  for (std::thread& thread : threads) thread.join();
  for (central::SerialQueue* queue : queues) EXPECT_EQ(queue, queues.front());
  ASSERT_EQ(hx_ble_sim_drain(kDrainMs), 1);
  EXPECT_EQ(central::Object::LiveCount(), 0u);
}

class CentralLayer : public SimTest {
 protected:
  void TearDown() override {
    peripheral_ = nullptr;
    manager_ = nullptr;
    recorder_ = nullptr;
    SimTest::TearDown();
  }

  void Drain() { ASSERT_EQ(hx_ble_sim_drain(kDrainMs), 1); }

  void MakeManager() {
    recorder_ = central::MakeRef<Recorder>();
    manager_ = CentralManager::Create(recorder_.get(), hx_ble_central_queue());
    Drain();
  }

  void ConnectTracker() {
    MakeManager();
    std::vector<Ref<Peripheral>> found = manager_->RetrievePeripherals({ToUuid(kTrackerId)});
    ASSERT_EQ(found.size(), 1u);
    peripheral_ = found.front();
    peripheral_->SetDelegate(recorder_.get());
    manager_->ConnectPeripheral(peripheral_.get());
    Drain();
    ASSERT_EQ(recorder_->last().what, "connected");
  }

  // Runs fn on the queue, as the bridge does, and waits for it and what it caused.
  template <class F>
  void OnQueue(F fn) {
    hx_ble_central_queue()->Async(fn);
    Drain();
  }

  Ref<Recorder> recorder_;
  Ref<CentralManager> manager_;
  Ref<Peripheral> peripheral_;
};

TEST_F(CentralLayer, a_new_manager_reports_its_state_once_later_on_the_queue) {
  std::thread::id queue_thread;
  hx_ble_central_queue()->Async([&] { queue_thread = std::this_thread::get_id(); });
  MakeManager();
  const auto calls = recorder_->calls();
  ASSERT_EQ(calls.size(), 1u) << "one report even though the adapter was on already";
  EXPECT_EQ(calls[0].what, "state");
  EXPECT_EQ(calls[0].thread, queue_thread);
  EXPECT_NE(calls[0].thread, std::this_thread::get_id());
  EXPECT_EQ(manager_->state(), ManagerState::kPoweredOn);
}

TEST_F(CentralLayer, a_delegate_gone_before_delivery_is_not_called) {
  Ref<Recorder> recorder = central::MakeRef<Recorder>();
  {
    Ref<CentralManager> manager = CentralManager::Create(recorder.get(), hx_ble_central_queue());
    recorder = nullptr;  // the manager holds its delegate weakly: this frees it
  }
  Drain();
  EXPECT_EQ(central::Object::LiveCount(), 0u);
}

TEST_F(CentralLayer, cancel_ends_without_error_and_link_loss_with_one) {
  _HXBleSimPeripheral* tracker = AddTracker();
  ConnectTracker();
  manager_->CancelPeripheralConnection(peripheral_.get());
  Drain();
  EXPECT_EQ(recorder_->last().what, "disconnected");
  EXPECT_FALSE(recorder_->last().error);

  manager_->ConnectPeripheral(peripheral_.get());
  Drain();
  hx_ble_sim_peripheral_drop_link(tracker);
  Drain();
  EXPECT_EQ(recorder_->last().what, "disconnected");
  EXPECT_TRUE(recorder_->last().error);
}

TEST_F(CentralLayer, destroying_a_manager_drops_its_connections_silently) {
  _HXBleSimPeripheral* tracker = AddTracker();
  ConnectTracker();
  EXPECT_EQ(hx_ble_sim_peripheral_connection_count(tracker), 1);
  const size_t calls = recorder_->calls().size();
  manager_ = nullptr;
  peripheral_ = nullptr;
  Drain();
  EXPECT_EQ(hx_ble_sim_peripheral_connection_count(tracker), 0);
  EXPECT_EQ(recorder_->calls().size(), calls);
}

TEST_F(CentralLayer, the_configuration_descriptor_is_switched_only_through_notify) {
  _HXBleSimPeripheral* tracker = AddTracker();
  ConnectTracker();
  OnQueue([this] { peripheral_->DiscoverServices(nullptr); });
  Ref<Characteristic> orientation;
  OnQueue([&] {
    for (const Ref<Service>& service : peripheral_->services()) {
      if (service->uuid() == ToUuid(kTrackerService)) {
        peripheral_->DiscoverCharacteristics(nullptr, service.get());
      }
    }
  });
  OnQueue([&] {
    for (const Ref<Service>& service : peripheral_->services()) {
      for (const Ref<Characteristic>& c : service->characteristics()) {
        if (c->uuid() == ToUuid(kOrientation)) orientation = c;
      }
    }
    peripheral_->DiscoverDescriptors(orientation.get());
  });
  ASSERT_TRUE(orientation);
  OnQueue([&] {
    ASSERT_EQ(orientation->descriptors().size(), 1u);
    peripheral_->WriteValue(Data{1, 0}, orientation->descriptors().front().get());
  });
  EXPECT_EQ(recorder_->last().what, "descriptor written");
  EXPECT_TRUE(recorder_->last().error) << "a direct write is refused";
  EXPECT_EQ(hx_ble_sim_peripheral_is_notifying(tracker, kTrackerService, kOrientation), 0);

  OnQueue([&] { peripheral_->SetNotifyValue(true, orientation.get()); });
  EXPECT_EQ(recorder_->last().what, "notification state");
  EXPECT_FALSE(recorder_->last().error);
  EXPECT_TRUE(orientation->isNotifying());
  EXPECT_EQ(hx_ble_sim_peripheral_is_notifying(tracker, kTrackerService, kOrientation), 1);
  orientation = nullptr;
}

TEST_F(CentralLayer, each_connection_discovers_fresh_objects_and_old_ones_fail) {
  AddTracker();
  ConnectTracker();
  OnQueue([this] { peripheral_->DiscoverServices(nullptr); });
  Ref<Service> first;
  OnQueue([&] { first = peripheral_->services().front(); });
  manager_->CancelPeripheralConnection(peripheral_.get());
  manager_->ConnectPeripheral(peripheral_.get());
  Drain();
  OnQueue([this] { peripheral_->DiscoverServices(nullptr); });
  Ref<Service> second;
  OnQueue([&] { second = peripheral_->services().front(); });
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(first->uuid(), second->uuid());
  OnQueue([&] { peripheral_->DiscoverCharacteristics(nullptr, first.get()); });
  EXPECT_EQ(recorder_->last().what, "characteristics");
  EXPECT_TRUE(recorder_->last().error) << "an object of the earlier connection is refused";
  first = nullptr;
  second = nullptr;
}

TEST(CentralUuid, base_uuid_values_print_short_and_others_in_full) {
  struct Case {
    const char* text;
    const char* printed;
  } cases[] = {
      {"2902", "2902"},
      {"00002902-0000-1000-8000-00805f9b34fb", "2902"},
      {"C0AF0003", "C0AF0003"},
      {"c0afd240-86dd-11e4-9809-0002a5d5c51b", "C0AFD240-86DD-11E4-9809-0002A5D5C51B"},
  };
  for (const Case& c : cases) {
    Uuid uuid;
    ASSERT_TRUE(Uuid::FromString(c.text, &uuid)) << c.text;
    EXPECT_EQ(uuid.String(), c.printed);
  }
  Uuid uuid;
  EXPECT_FALSE(Uuid::FromString("290", &uuid));
  EXPECT_FALSE(Uuid::FromString("c0afd240x86dd-11e4-9809-0002a5d5c51b", &uuid));
  EXPECT_EQ(Uuid::FromShort(0x2902).FullString(), "00002902-0000-1000-8000-00805F9B34FB");
}

}  // namespace
}  // namespace tessaro::ble::testing
