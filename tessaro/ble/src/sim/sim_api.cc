// The C script interface of hx_ble_sim.h over the simulated radio.
#include <chrono>
#include <cstring>

#include "bridge/bridge_queue.h"
#include "central/object.h"
#include "central/radio.h"
#include "central/serial_queue.h"
#include "hx_ble_sim.h"
#include "hx_ble_uuid.h"
#include "hx_memory.h"
#include "sim/sim_radio.h"

namespace {

using tessaro::ble::central::Data;
using tessaro::ble::central::ManagerState;
using tessaro::ble::central::Uuid;
using tessaro::ble::sim::SimRadio;

// Converts by way of the text form, which is 36 characters plus the terminator, hence 37. A record
// with data1 0x180D and the base tail passes through as "0000180D-0000-1000-8000-00805F9B34FB".
Uuid ToUuid(const _HXBleUUID& record) {
  char text[37];
  hx_ble_uuid_to_str(&record, text);
  Uuid uuid;
  Uuid::FromString(text, &uuid);
  return uuid;
}

// A null pointer gives empty data whatever the length says, so scripts can leave a value out.
Data ToData(const uint8_t* value, size_t length) {
  return value != nullptr ? Data(value, value + length) : Data();
}

// Scripting the simulated radio is what selects it, so a test that sets up its peripherals
// before the first central manager never reaches the system bus.
SimRadio& Radio() {
  tessaro::ble::central::PreferSimulatedRadio();
  return SimRadio::Instance();
}

}  // namespace

extern "C" {

void hx_ble_sim_reset(void) { Radio().Reset(); }

void hx_ble_sim_set_adapter_state(int state) {
  // Checked before the cast so that only values between the two named limits become a
  // ManagerState. Others are ignored and the adapter keeps its state.
  if (state < HX_BLE_SIM_ADAPTER_RESETTING || state > HX_BLE_SIM_ADAPTER_POWERED_ON) return;
  Radio().SetAdapterState(static_cast<ManagerState>(state));
}

int hx_ble_sim_adapter_state(void) { return static_cast<int>(Radio().adapter_state()); }

_HXBleSimPeripheral* hx_ble_sim_peripheral_add(_HXBleUUID identifier, const char* name,
                                               int16_t rssi) {
  // A null name means the peripheral has no name at all, which is kept apart from an empty one.
  // The returned record belongs to the radio and lasts until it is removed or the radio is reset;
  // the result is null if the identifier is already in use.
  std::optional<std::string> copied;
  if (name != nullptr) copied = name;
  return Radio().AddPeripheral(ToUuid(identifier), copied, rssi);
}

void hx_ble_sim_peripheral_remove(_HXBleSimPeripheral* peripheral) {
  if (peripheral != nullptr) Radio().RemovePeripheral(peripheral);
}

int hx_ble_sim_peripheral_add_service(_HXBleSimPeripheral* peripheral, _HXBleUUID service,
                                      int advertised) {
  return Radio().AddService(peripheral, ToUuid(service), advertised != 0);
}

// Returns 0 if the peripheral or the service is unknown, so the service has to be added first.
// Properties that include notify or indicate also bring in the configuration descriptor.
int hx_ble_sim_peripheral_add_characteristic(_HXBleSimPeripheral* peripheral, _HXBleUUID service,
                                             _HXBleUUID characteristic, int properties,
                                             const uint8_t* value, size_t length) {
  return Radio().AddCharacteristic(peripheral, ToUuid(service), ToUuid(characteristic), properties,
                                   ToData(value, length));
}

int hx_ble_sim_peripheral_add_descriptor(_HXBleSimPeripheral* peripheral, _HXBleUUID service,
                                         _HXBleUUID characteristic, _HXBleUUID descriptor,
                                         const uint8_t* value, size_t length) {
  return Radio().AddDescriptor(peripheral, ToUuid(service), ToUuid(characteristic),
                               ToUuid(descriptor), ToData(value, length));
}

void hx_ble_sim_peripheral_set_advertising(_HXBleSimPeripheral* peripheral, int advertising) {
  Radio().SetAdvertising(peripheral, advertising != 0);
}

// Sends reports even if the peripheral is not set to advertise. Each manager's scan filter and
// duplicate setting still apply.
void hx_ble_sim_peripheral_advertise(_HXBleSimPeripheral* peripheral, int count) {
  Radio().Advertise(peripheral, count);
}

void hx_ble_sim_peripheral_set_rssi(_HXBleSimPeripheral* peripheral, int16_t rssi) {
  Radio().SetRssi(peripheral, rssi);
}

int hx_ble_sim_peripheral_set_value(_HXBleSimPeripheral* peripheral, _HXBleUUID service,
                                    _HXBleUUID characteristic, const uint8_t* value,
                                    size_t length) {
  return Radio().SetValue(peripheral, ToUuid(service), ToUuid(characteristic),
                          ToData(value, length));
}

int hx_ble_sim_peripheral_value(_HXBleSimPeripheral* peripheral, _HXBleUUID service,
                                _HXBleUUID characteristic, uint8_t** value, size_t* length) {
  *value = nullptr;
  *length = 0;
  std::optional<Data> stored = Radio().Value(peripheral, ToUuid(service), ToUuid(characteristic));
  // The outputs were cleared above, so an unknown characteristic leaves a null pointer and a zero
  // length.
  if (!stored) return 0;
  *value = static_cast<uint8_t*>(hx_malloc(stored->size() > 0 ? stored->size() : 1));
  // An empty value still gets a one-byte buffer, so it can be told from an unknown characteristic,
  // and the copy is skipped because there is no data to read. The buffer passes to the caller, who
  // has to free it.
  if (!stored->empty()) std::memcpy(*value, stored->data(), stored->size());
  *length = stored->size();
  return 1;
}

int hx_ble_sim_peripheral_write_count(_HXBleSimPeripheral* peripheral, _HXBleUUID service,
                                      _HXBleUUID characteristic) {
  return Radio().WriteCount(peripheral, ToUuid(service), ToUuid(characteristic));
}

int hx_ble_sim_peripheral_notify(_HXBleSimPeripheral* peripheral, _HXBleUUID service,
                                 _HXBleUUID characteristic, const uint8_t* value, size_t length) {
  // Also stores the value, so a later read returns it. The result is 1 for a known characteristic
  // even if no central has notifications switched on.
  return Radio().Notify(peripheral, ToUuid(service), ToUuid(characteristic), ToData(value, length));
}

int hx_ble_sim_peripheral_notify_error(_HXBleSimPeripheral* peripheral, _HXBleUUID service,
                                       _HXBleUUID characteristic) {
  // Having no value is what marks the error form: subscribers get a refused error and the stored
  // value stays as it was.
  return Radio().Notify(peripheral, ToUuid(service), ToUuid(characteristic), std::nullopt);
}

int hx_ble_sim_peripheral_is_notifying(_HXBleSimPeripheral* peripheral, _HXBleUUID service,
                                       _HXBleUUID characteristic) {
  return Radio().IsNotifying(peripheral, ToUuid(service), ToUuid(characteristic));
}

int hx_ble_sim_peripheral_connection_count(_HXBleSimPeripheral* peripheral) {
  return Radio().ConnectionCount(peripheral);
}

// Calls add up: two calls for the same operation make the next two such requests fail. An
// operation number out of range is ignored.
void hx_ble_sim_peripheral_fail_next(_HXBleSimPeripheral* peripheral, int operation) {
  Radio().FailNext(peripheral, operation);
}

// With 3, the links drop once the third request from now has been served. Zero drops them at once,
// and a negative count cancels a pending drop.
void hx_ble_sim_peripheral_drop_link_after(_HXBleSimPeripheral* peripheral, int operations) {
  Radio().DropLinkAfter(peripheral, operations);
}

void hx_ble_sim_peripheral_drop_link(_HXBleSimPeripheral* peripheral) {
  Radio().DropLink(peripheral);
}

void hx_ble_sim_hold_responses(void) { Radio().Hold(); }

size_t hx_ble_sim_held_responses(void) { return Radio().HeldCount(); }

void hx_ble_sim_release_responses(void) { Radio().ReleaseHeld(); }

// Works on the central queue rather than the radio. Responses still on hold are not released by
// it, so release them first if their effects are awaited.
int hx_ble_sim_drain(int timeout_ms) {
  return hx_ble_central_queue()->Drain(std::chrono::milliseconds(timeout_ms)) ? 1 : 0;
}

size_t hx_ble_sim_live_objects(void) { return tessaro::ble::central::Object::LiveCount(); }

}  // extern "C"
