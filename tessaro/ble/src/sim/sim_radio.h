// The simulated radio: one adapter, a registry of virtual peripherals with their GATT
// databases, and the script interface that tests drive through hx_ble_sim.h.
//
// All state sits under one lock. Answers and events are collected under it and run after it
// is released, so no object is ever destroyed, and no queue is entered, with the lock held.
#ifndef TESSARO_BLE_SIM_SIM_RADIO_H
#define TESSARO_BLE_SIM_SIM_RADIO_H

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "central/radio.h"

namespace tessaro::ble::sim {

using central::CentralManager;
using central::Characteristic;
using central::Data;
using central::Descriptor;
using central::Error;
using central::ManagerState;
using central::Peripheral;
using central::Service;
using central::Uuid;

// Script operations that can be made to fail; values of HX_BLE_SIM_OP_*.
enum Operation {
  kOpAny = 0,
  kOpConnect = 1,
  kOpDiscoverServices = 2,
  kOpDiscoverCharacteristics = 3,
  kOpDiscoverDescriptors = 4,
  kOpRead = 5,
  kOpWrite = 6,
  kOpNotifyState = 7,
  kOperationCount = 8,
};

struct SimDescriptor {
  Uuid uuid;
  Data value;
};

struct SimCharacteristic {
  Uuid uuid;
  int properties = 0;
  Data value;
  int write_count = 0;
  std::vector<std::shared_ptr<SimDescriptor>> descriptors;
};

struct SimService {
  Uuid uuid;
  bool advertised = false;
  std::vector<std::shared_ptr<SimCharacteristic>> characteristics;
};

}  // namespace tessaro::ble::sim

// The handle of hx_ble_sim.h.
struct _HXBleSimPeripheral {
  struct Link {
    const void* manager;  // identity only
    tessaro::ble::central::WeakRef<tessaro::ble::central::Peripheral> peripheral;
    uint64_t connection;
    std::set<const tessaro::ble::sim::SimCharacteristic*> notifying;
  };

  tessaro::ble::central::Uuid identifier;
  std::optional<std::string> name;
  int rssi = 0;
  bool advertising = false;
  std::vector<std::shared_ptr<tessaro::ble::sim::SimService>> services;
  std::vector<Link> links;
  int fail_next[tessaro::ble::sim::kOperationCount] = {};
  int drop_after = -1;
};

namespace tessaro::ble::sim {

using SimPeripheral = _HXBleSimPeripheral;

class SimRadio : public central::Radio {
 public:
  static SimRadio& Instance();

  void Attach(CentralManager* manager) override;
  void Detach(CentralManager* manager) override;
  void StartScan(CentralManager* manager, const std::vector<Uuid>& services,
                 bool allow_duplicates) override;
  void StopScan(CentralManager* manager) override;
  central::Ref<Peripheral> Retrieve(CentralManager* manager, const Uuid& identifier) override;
  void Connect(CentralManager* manager, Peripheral* peripheral) override;
  void Cancel(CentralManager* manager, Peripheral* peripheral) override;
  void DiscoverServices(Peripheral* peripheral, const std::vector<Uuid>* filter) override;
  void DiscoverCharacteristics(Peripheral* peripheral, Service* service,
                               const std::vector<Uuid>* filter) override;
  void DiscoverDescriptors(Peripheral* peripheral, Characteristic* characteristic) override;
  void Read(Peripheral* peripheral, Characteristic* characteristic) override;
  void Read(Peripheral* peripheral, Descriptor* descriptor) override;
  void Write(Peripheral* peripheral, Characteristic* characteristic, const Data& data,
             central::WriteType type) override;
  void Write(Peripheral* peripheral, Descriptor* descriptor, const Data& data) override;
  void SetNotify(Peripheral* peripheral, Characteristic* characteristic, bool enabled) override;

  // Script side.
  void Reset();
  void SetAdapterState(ManagerState state);
  ManagerState adapter_state();
  SimPeripheral* AddPeripheral(const Uuid& identifier, std::optional<std::string> name, int rssi);
  void RemovePeripheral(SimPeripheral* peripheral);
  bool AddService(SimPeripheral* peripheral, const Uuid& service, bool advertised);
  bool AddCharacteristic(SimPeripheral* peripheral, const Uuid& service, const Uuid& characteristic,
                         int properties, Data value);
  bool AddDescriptor(SimPeripheral* peripheral, const Uuid& service, const Uuid& characteristic,
                     const Uuid& descriptor, Data value);
  void SetAdvertising(SimPeripheral* peripheral, bool advertising);
  void Advertise(SimPeripheral* peripheral, int count);
  void SetRssi(SimPeripheral* peripheral, int rssi);
  bool SetValue(SimPeripheral* peripheral, const Uuid& service, const Uuid& characteristic,
                Data value);
  std::optional<Data> Value(SimPeripheral* peripheral, const Uuid& service,
                            const Uuid& characteristic);
  int WriteCount(SimPeripheral* peripheral, const Uuid& service, const Uuid& characteristic);
  bool Notify(SimPeripheral* peripheral, const Uuid& service, const Uuid& characteristic,
              std::optional<Data> value);
  bool IsNotifying(SimPeripheral* peripheral, const Uuid& service, const Uuid& characteristic);
  int ConnectionCount(SimPeripheral* peripheral);
  void FailNext(SimPeripheral* peripheral, int operation);
  void DropLinkAfter(SimPeripheral* peripheral, int operations);
  void DropLink(SimPeripheral* peripheral);
  void Hold();
  size_t HeldCount();
  void ReleaseHeld();

 private:
  using Response = std::function<void()>;

  struct ManagerEntry {
    CentralManager* manager;
    central::WeakRef<CentralManager> ref;
    bool scanning = false;
    std::vector<Uuid> filter;
    bool allow_duplicates = false;
    std::set<Uuid> reported;
  };

  // Built under the lock, run after it: answers to requests may be held, events never are.
  // keep holds references taken under the lock so that none is dropped there.
  struct Outbox {
    std::vector<std::pair<bool, Response>> responses;
    std::vector<central::Ref<central::Object>> keep;
    void Answer(Response response) { responses.emplace_back(true, std::move(response)); }
    void Event(Response response) { responses.emplace_back(false, std::move(response)); }
  };

  // What a request to the GATT database has found under the lock. The operation refines error
  // and builds its answer from it.
  template <class Target>
  struct Request {
    Request(Peripheral* peripheral, Target* target) : peripheral(peripheral), target(target) {}

    central::Ref<Peripheral> peripheral;
    central::Ref<Target> target;  // null for requests on the peripheral itself
    SimPeripheral* owner = nullptr;
    SimPeripheral::Link* link = nullptr;
    std::optional<Error> error;

    // An attribute that lacks the property for the operation refuses it.
    void Permit(bool permitted);
  };

  SimRadio() = default;
  void Dispatch(Outbox& outbox);
  // The shape every GATT request shares: under the lock, keep the peripheral and the target
  // alive, check the link, let respond build the answer (none if it returns an empty one),
  // count the answer toward a scripted drop; then run the answers after the lock.
  template <class Target, class Respond>
  void Serve(Peripheral* peripheral, Target* target, Operation operation, Respond respond);

  SimPeripheral* Find(const Uuid& identifier);
  bool Knows(SimPeripheral* peripheral) const;
  ManagerEntry* EntryFor(const CentralManager* manager);
  SimPeripheral::Link* LinkFor(Peripheral* peripheral, SimPeripheral** owner);
  // Not connected, stale attribute, or a scripted failure: the error to answer with.
  std::optional<Error> Check(Peripheral* peripheral, const central::Attribute* attribute,
                             Operation operation, SimPeripheral** owner,
                             SimPeripheral::Link** link);
  bool TakeFailure(SimPeripheral* peripheral, Operation operation);
  void Answered(SimPeripheral* peripheral, Outbox& outbox);
  void DropLinks(SimPeripheral* peripheral, Outbox& outbox);
  void ReportAdvertisement(SimPeripheral* peripheral, ManagerEntry& entry, Outbox& outbox);
  void SetAdapterStateLocked(ManagerState state, Outbox& outbox);
  std::shared_ptr<SimCharacteristic> FindCharacteristic(SimPeripheral* peripheral,
                                                        const Uuid& service,
                                                        const Uuid& characteristic);

  std::recursive_mutex mutex_;
  ManagerState adapter_ = ManagerState::kPoweredOn;
  std::vector<ManagerEntry> managers_;
  std::vector<std::unique_ptr<SimPeripheral>> peripherals_;
  bool holding_ = false;
  std::vector<Response> held_;
  uint64_t next_connection_ = 1;
};

}  // namespace tessaro::ble::sim

#endif
