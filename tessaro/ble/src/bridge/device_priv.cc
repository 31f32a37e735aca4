/*
 * Carries out the device's requests on a central manager and its peripheral, and hands the answers
 * back to the device. connect comes first: it obtains a manager, waits for it to report a settled
 * state, then looks the peripheral up by identifier; discovery, reads and writes need that
 * peripheral. A discovery, read or write that cannot start is answered at once with an error,
 * otherwise when its delegate callback arrives. Operations and callbacks hold the recursive
 * monitor, because a callback may call an operation and cleanup comes from another thread.
 */
#include "bridge/device_priv.h"

#include <vector>

#include "bridge/manager_errors.h"
#include "bridge/platform_constants.h"
#include "hx_ble_device.h"
#include "hx_ble_entry.h"
#include "hx_ble_uuid.h"
#include "objects/discovered_map.h"

using Monitor = std::lock_guard<std::recursive_mutex>;

namespace {

// The conversion to Object* happens before the pointer becomes opaque, because EntryRef casts a
// handle straight back to Object*; one made directly from a Service* could hold a different
// address.
HXBlePlatformHandle HandleOf(tessaro::ble::central::Object* object) { return object; }

// An absent and an empty value both give null, paired with length 0; three bytes give their
// address and 3. The pointer holds only while the optional is left unchanged.
const uint8_t* BytesOf(const std::optional<HXBleDevicePriv::Data>& data) {
  return data && !data->empty() ? data->data() : nullptr;
}

uint64_t LengthOf(const std::optional<HXBleDevicePriv::Data>& data) {
  return data ? data->size() : 0;
}

// A discovered map over a collection of services, characteristics or descriptors, keyed by
// their UUIDs. A UUID met a second time keeps its first object.
template <class T>
_HXHashMap* NewDiscoveredMap(const std::vector<tessaro::ble::central::Ref<T>>& objects) {
  // An empty collection still yields a map; a null map reaches the device only together with an
  // error.
  _HXHashMap* map = hx_ble_discovered_map_create();
  for (const auto& object : objects) {
    _HXBleUUID uuid;
    hx_ble_uuid_from_str(&uuid, object->uuid().String().c_str());
    hx_ble_discovered_map_insert(map, &uuid, HandleOf(object.get()));
  }
  return map;
}

// Stands for any platform error in a discovery, read or write, and for a missing peripheral or a
// handle of the wrong kind; the platform's own code and message are dropped.
constexpr int32_t kPlatformFailure = HX_BLE_ERROR_OPERATION_FAILED;

}  // namespace

HXBleDevicePriv::HXBleDevicePriv(_HXBleDevice* device, const Uuid& uuid)
    : m_q_ptr(device), m_uuid(uuid), m_pendingConnect(false) {
  hx_ble_make_cccd_uuid();
}

bool HXBleDevicePriv::isInitialized() {
  return tessaro::ble::bridge::IsInitialized(m_central.get());
}

int32_t HXBleDevicePriv::getError() { return tessaro::ble::bridge::ErrorOf(m_central.get()); }

// Waits for an operation or callback in progress, so once it returns none of them calls into the
// device again. Blocks still queued run later and find m_q_ptr null, which is why each use tests
// it.
void HXBleDevicePriv::cleanup() {
  Monitor monitor(m_monitor);
  m_q_ptr = nullptr;
}

// Usually runs twice for one request: the first pass creates a manager and leaves m_pendingConnect
// set, the second comes from CentralManagerDidUpdateState and goes on to the lookup. A settled
// state other than powered on ends as disconnected.
void HXBleDevicePriv::connect() {
  Monitor monitor(m_monitor);
  if (!tessaro::ble::bridge::ManagerReady(&m_central, this, &m_pendingConnect)) return;
  if (getError() != HX_BLE_ERROR_NONE) {
    if (m_q_ptr != nullptr) {
      hx_ble_device_connection_updated(m_q_ptr, HX_BLE_STATE_DISCONNECTED, HX_BLE_ERROR_CONNECTION);
    }
    return;
  }
  std::vector<Ref<Peripheral>> found = m_central->RetrievePeripherals({m_uuid});
  if (found.empty()) {
    if (m_q_ptr != nullptr) {
      hx_ble_device_connection_updated(m_q_ptr, HX_BLE_STATE_DISCONNECTED, HX_BLE_ERROR_CONNECTION);
    }
    return;
  }
  // The old peripheral is detached before the new one is attached, since both may be the same
  // object; in the reverse order it would end up without a delegate.
  if (m_peripheral) m_peripheral->SetDelegate(nullptr);
  m_peripheral = found.front();
  m_peripheral->SetDelegate(this);
  m_central->ConnectPeripheral(m_peripheral.get());
}

void HXBleDevicePriv::disconnect() {
  Monitor monitor(m_monitor);
  // A connect still waiting for its manager is only withdrawn: the next state update finds the
  // flag clear and starts nothing.
  if (m_pendingConnect) {
    m_pendingConnect = false;
  } else if (m_peripheral) {
    m_central->CancelPeripheralConnection(m_peripheral.get());
  }
}

void HXBleDevicePriv::discover() {
  Monitor monitor(m_monitor);
  // Relies on HX_BLE_ERROR_NONE being zero. Before the first connect there is no manager, and
  // getError gives HX_BLE_ERROR_NOT_READY.
  if (const int32_t error = getError()) {
    if (m_q_ptr != nullptr) hx_ble_device_discovery_finished(m_q_ptr, nullptr, error);
  } else if (m_peripheral) {
    m_peripheral->DiscoverServices(nullptr);
  } else if (m_q_ptr != nullptr) {
    hx_ble_device_discovery_finished(m_q_ptr, nullptr, kPlatformFailure);
  }
}

void HXBleDevicePriv::discoverEntry(Object* handle, int32_t kind) {
  Monitor monitor(m_monitor);
  int32_t error = getError();
  if (error == HX_BLE_ERROR_NONE && !m_peripheral) error = kPlatformFailure;
  if (error == HX_BLE_ERROR_NONE) {
    if (kind == HX_BLE_ENTRY_SERVICE) {
      // A handle counts only if its dynamic type agrees with kind; a null handle, a mismatch or a
      // descriptor, which has nothing beneath it to discover, ends in kPlatformFailure.
      if (auto* service = dynamic_cast<Service*>(handle)) return discoverService(service);
    } else if (kind == HX_BLE_ENTRY_CHARACTERISTIC) {
      if (auto* characteristic = dynamic_cast<Characteristic*>(handle)) {
        return discoverCharacteristic(characteristic);
      }
    }
    error = kPlatformFailure;
  }
  if (m_q_ptr != nullptr) {
    hx_ble_entry_discovery_finished(m_q_ptr, HandleOf(handle), nullptr, error);
  }
}

void HXBleDevicePriv::discoverService(Service* service) {
  m_peripheral->DiscoverCharacteristics(nullptr, service);
}

void HXBleDevicePriv::discoverCharacteristic(Characteristic* characteristic) {
  m_peripheral->DiscoverDescriptors(characteristic);
}

void HXBleDevicePriv::readEntry(Object* handle, int32_t kind) {
  Monitor monitor(m_monitor);
  int32_t error = getError();
  // The manager's state is checked before the peripheral, so a radio that is off is reported as
  // HX_BLE_ERROR_POWERED_OFF even when no peripheral is held.
  if (error == HX_BLE_ERROR_NONE && !m_peripheral) error = kPlatformFailure;
  if (error == HX_BLE_ERROR_NONE) {
    if (kind == HX_BLE_ENTRY_DESCRIPTOR) {
      if (auto* descriptor = dynamic_cast<Descriptor*>(handle)) return readDescriptor(descriptor);
    } else if (kind == HX_BLE_ENTRY_CHARACTERISTIC) {
      if (auto* characteristic = dynamic_cast<Characteristic*>(handle)) {
        return readCharacteristic(characteristic);
      }
    }
    error = kPlatformFailure;
  }
  if (m_q_ptr != nullptr) hx_ble_entry_value_read(m_q_ptr, HandleOf(handle), nullptr, 0, error);
}

void HXBleDevicePriv::readCharacteristic(Characteristic* characteristic) {
  // Set before the request, because PeripheralDidUpdateValueForCharacteristic serves both reads
  // and notifications and tells them apart by this handle. The Ref also keeps the object alive
  // until the answer.
  m_read_handle = Ref<Object>(characteristic);
  m_peripheral->ReadValue(characteristic);
}

void HXBleDevicePriv::readDescriptor(Descriptor* descriptor) {
  m_read_handle = Ref<Object>(descriptor);
  m_peripheral->ReadValue(descriptor);
}

void HXBleDevicePriv::writeEntry(Object* handle, int32_t kind, const Data& data) {
  Monitor monitor(m_monitor);
  int32_t error = getError();
  if (error == HX_BLE_ERROR_NONE && !m_peripheral) error = kPlatformFailure;
  if (error == HX_BLE_ERROR_NONE) {
    if (kind == HX_BLE_ENTRY_DESCRIPTOR) {
      if (auto* descriptor = dynamic_cast<Descriptor*>(handle)) {
        return writeDescriptor(descriptor, data);
      }
    } else if (kind == HX_BLE_ENTRY_CHARACTERISTIC) {
      if (auto* characteristic = dynamic_cast<Characteristic*>(handle)) {
        return writeCharacteristic(characteristic, data);
      }
    }
    error = kPlatformFailure;
  }
  if (m_q_ptr != nullptr) {
    hx_ble_entry_value_written(m_q_ptr, HandleOf(handle), nullptr, 0, error);
  }
}

void HXBleDevicePriv::writeCharacteristic(Characteristic* characteristic, const Data& data) {
  m_write_handle = Ref<Object>(characteristic);
  // The write callback brings only the handle and an error, so the bytes are kept here for
  // postWritten to report.
  m_write_value = data;
  m_peripheral->WriteValue(data, characteristic, tessaro::ble::central::WriteType::kWithResponse);
}

void HXBleDevicePriv::writeDescriptor(Descriptor* descriptor, const Data& data) {
  m_write_handle = Ref<Object>(descriptor);
  m_write_value = data;
  if (descriptor->uuid() != *CCCD_UUID) {
    m_peripheral->WriteValue(data, descriptor);
    return;
  }
  // The platform refuses direct writes of the configuration descriptor: the write becomes a
  // notification switch for its characteristic. An empty value has no switch to read.
  Ref<Characteristic> characteristic = descriptor->characteristic();
  if (data.empty() || !characteristic) {
    const Error refused{tessaro::ble::central::kErrorRefused, "No configuration value."};
    postWritten(descriptor, &refused);
    return;
  }
  // Bit 0 asks for notifications and bit 1 for indications, and either turns the switch on: 01 00
  // and 02 00 give true, 00 00 gives false. The answer comes through
  // PeripheralDidUpdateNotificationStateForCharacteristic, not the descriptor write callback.
  const bool enable = (data[0] & 0x03) != 0;
  m_peripheral->SetNotifyValue(enable, characteristic.get());
}

// Writes that reached the platform end here, as does a refused configuration write. Success
// reports the bytes kept when the write began; failure reports null and 0.
void HXBleDevicePriv::postWritten(Object* handle, const Error* error) {
  if (m_q_ptr != nullptr) {
    if (error == nullptr) {
      hx_ble_entry_value_written(m_q_ptr, HandleOf(handle), BytesOf(m_write_value),
                                 LengthOf(m_write_value), HX_BLE_ERROR_NONE);
    } else {
      hx_ble_entry_value_written(m_q_ptr, HandleOf(handle), nullptr, 0, kPlatformFailure);
    }
  }
  // Cleared after the call above, which was given a pointer into m_write_value, and cleared even
  // when the device is detached.
  m_write_handle = nullptr;
  m_write_value.reset();
}

void HXBleDevicePriv::CentralManagerDidUpdateState(CentralManager*) {
  Monitor monitor(m_monitor);
  // The pending test keeps later state changes, such as power returning, from starting a
  // connection nobody asked for. connect takes the monitor again, which the recursive mutex
  // allows.
  if (isInitialized() && m_pendingConnect) connect();
}

void HXBleDevicePriv::CentralManagerDidConnectPeripheral(CentralManager*, Peripheral*) {
  Monitor monitor(m_monitor);
  if (m_q_ptr == nullptr) return;
  hx_ble_device_connection_updated(m_q_ptr, HX_BLE_STATE_CONNECTED, HX_BLE_ERROR_NONE);
}

void HXBleDevicePriv::CentralManagerDidFailToConnectPeripheral(CentralManager*, Peripheral*,
                                                               const Error*) {
  Monitor monitor(m_monitor);
  if (m_q_ptr == nullptr) return;
  hx_ble_device_connection_updated(m_q_ptr, HX_BLE_STATE_DISCONNECTED, HX_BLE_ERROR_CONNECTION);
}

void HXBleDevicePriv::CentralManagerDidDisconnectPeripheral(CentralManager*, Peripheral*,
                                                            const Error* error) {
  Monitor monitor(m_monitor);
  if (m_q_ptr == nullptr) return;
  hx_ble_device_invalidated(m_q_ptr);
  hx_ble_device_connection_updated(m_q_ptr, HX_BLE_STATE_DISCONNECTED,
                                   error != nullptr ? HX_BLE_ERROR_CONNECTION : HX_BLE_ERROR_NONE);
}

void HXBleDevicePriv::PeripheralDidDiscoverServices(Peripheral* peripheral, const Error* error) {
  Monitor monitor(m_monitor);
  if (m_q_ptr == nullptr) return;
  if (error != nullptr) {
    hx_ble_device_discovery_finished(m_q_ptr, nullptr, kPlatformFailure);
    return;
  }
  hx_ble_device_discovery_finished(m_q_ptr, NewDiscoveredMap(peripheral->services()),
                                   HX_BLE_ERROR_NONE);
}

void HXBleDevicePriv::PeripheralDidDiscoverCharacteristicsForService(Peripheral*, Service* service,
                                                                     const Error* error) {
  Monitor monitor(m_monitor);
  if (m_q_ptr == nullptr) return;
  if (error != nullptr) {
    hx_ble_entry_discovery_finished(m_q_ptr, HandleOf(service), nullptr, kPlatformFailure);
    return;
  }
  hx_ble_entry_discovery_finished(m_q_ptr, HandleOf(service),
                                  NewDiscoveredMap(service->characteristics()), HX_BLE_ERROR_NONE);
}

void HXBleDevicePriv::PeripheralDidDiscoverDescriptorsForCharacteristic(
    Peripheral*, Characteristic* characteristic, const Error* error) {
  Monitor monitor(m_monitor);
  if (m_q_ptr == nullptr) return;
  if (error != nullptr) {
    hx_ble_entry_discovery_finished(m_q_ptr, HandleOf(characteristic), nullptr, kPlatformFailure);
    return;
  }
  hx_ble_entry_discovery_finished(m_q_ptr, HandleOf(characteristic),
                                  NewDiscoveredMap(characteristic->descriptors()),
                                  HX_BLE_ERROR_NONE);
}

void HXBleDevicePriv::PeripheralDidUpdateValueForCharacteristic(Peripheral*,
                                                                Characteristic* characteristic,
                                                                const Error* error) {
  Monitor monitor(m_monitor);
  if (m_q_ptr == nullptr) return;
  const std::optional<Data> none;
  // On an error, value refers to the empty optional, so bytes left from an earlier read are not
  // reported as new.
  const std::optional<Data>& value = error == nullptr ? characteristic->value() : none;
  const int32_t code = error == nullptr ? HX_BLE_ERROR_NONE : kPlatformFailure;
  // With a read outstanding on this characteristic the value answers it; clearing the handle lets
  // the next update count as a notification.
  if (m_read_handle.get() == characteristic) {
    hx_ble_entry_value_read(m_q_ptr, HandleOf(characteristic), BytesOf(value), LengthOf(value),
                            code);
    m_read_handle = nullptr;
    return;
  }
  // A notification; one that carries an error arrives as a change to an empty value.
  hx_ble_entry_value_changed(m_q_ptr, HandleOf(characteristic), BytesOf(value), LengthOf(value));
}

void HXBleDevicePriv::PeripheralDidUpdateValueForDescriptor(Peripheral*, Descriptor* descriptor,
                                                            const Error* error) {
  Monitor monitor(m_monitor);
  if (m_q_ptr != nullptr) {
    const std::optional<Data> none;
    const std::optional<Data>& value = error == nullptr ? descriptor->value() : none;
    hx_ble_entry_value_read(m_q_ptr, HandleOf(descriptor), BytesOf(value), LengthOf(value),
                            error == nullptr ? HX_BLE_ERROR_NONE : kPlatformFailure);
  }
  // Descriptors have no notifications, so the value answers a read and needs no comparison with
  // the handle.
  m_read_handle = nullptr;
}

void HXBleDevicePriv::PeripheralDidWriteValueForCharacteristic(Peripheral*,
                                                               Characteristic* characteristic,
                                                               const Error* error) {
  Monitor monitor(m_monitor);
  postWritten(characteristic, error);
}

void HXBleDevicePriv::PeripheralDidWriteValueForDescriptor(Peripheral*, Descriptor* descriptor,
                                                           const Error* error) {
  Monitor monitor(m_monitor);
  postWritten(descriptor, error);
}

// Completes a configuration descriptor write that writeDescriptor turned into SetNotifyValue. The
// callback names the characteristic, so its descriptor is searched for and the result is posted
// there like an ordinary write, with the bytes first passed, such as 01 00.
void HXBleDevicePriv::PeripheralDidUpdateNotificationStateForCharacteristic(
    Peripheral*, Characteristic* characteristic, const Error* error) {
  Monitor monitor(m_monitor);
  Descriptor* configuration = nullptr;
  for (const Ref<Descriptor>& descriptor : characteristic->descriptors()) {
    if (descriptor->uuid() == *CCCD_UUID) {
      configuration = descriptor.get();
      break;
    }
  }
  postWritten(configuration, error);
}
