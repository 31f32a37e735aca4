/*
 * Builds a simulated tracker on the simulated radio and sends notifications from it. The UUIDs
 * come from TRACKER_DESC, the table the tracker's own records use, and the payloads are laid out
 * so that the library's decoders can read them back. hx_tracker_sim_add returns the peripheral
 * handle that the notify functions need; these encode a value and pass on the simulator's result.
 */
#include <cmath>

#include "hx_string.h"
#include "hx_tracker_desc.h"
#include "hx_tracker_sim.h"
#include "hx_tracker_value.h"

namespace {

const _HXTrackerSrvDesc& Service(int index) { return TRACKER_DESC[index]; }

const _HXBleUUID& CharacteristicUuid(int service, int row) {
  return TRACKER_DESC[service].characteristics[row].uuid;
}

void WriteBigEndian(int32_t value, uint8_t* bytes) {
  const auto word = static_cast<uint32_t>(value);
  bytes[0] = static_cast<uint8_t>(word >> 24);
  bytes[1] = static_cast<uint8_t>(word >> 16);
  bytes[2] = static_cast<uint8_t>(word >> 8);
  bytes[3] = static_cast<uint8_t>(word);
}

int32_t ToFixedPoint(float component) {
  // The factor is 2^30, so 0.5 becomes 536870912 and goes out as 20 00 00 00. A double holds
  // 2147483647 exactly and a float does not, so the limits below compare exactly.
  const double scaled = std::round(static_cast<double>(component) * 1073741824.0);
  // Converting a double outside the int32_t range is undefined, so the limits come first: 2.0
  // scales to 2147483648 and becomes INT32_MAX, while -2.0 gives exactly INT32_MIN. The test is
  // negated because a comparison with NaN is false.
  if (!(scaled > -2147483648.0)) return INT32_MIN;  // also NaN
  if (scaled > 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(scaled);
}

// What a row allows is decided by properties and not by the function's name: calibration passes
// notify alone and control passes write alone.
int AddReadable(_HXBleSimPeripheral* tracker, int service, int row, int properties,
                const uint8_t* value, size_t length) {
  return hx_ble_sim_peripheral_add_characteristic(
      tracker, Service(service).uuid, CharacteristicUuid(service, row), properties, value, length);
}

}  // namespace

void hx_tracker_sim_encode_orientation(float x, float y, float z, float w, uint8_t wire[16]) {
  WriteBigEndian(ToFixedPoint(w), wire);
  WriteBigEndian(ToFixedPoint(x), wire + 4);
  WriteBigEndian(ToFixedPoint(y), wire + 8);
  WriteBigEndian(ToFixedPoint(z), wire + 12);
}

// Bits set in without leave out the battery service, the orientation's notify property or the
// calibration row. The result is null, with nothing built, when no peripheral could be added.
_HXBleSimPeripheral* hx_tracker_sim_add(_HXBleUUID identifier, const char* name, unsigned without) {
  _HXBleSimPeripheral* tracker = hx_ble_sim_peripheral_add(identifier, name, -55);
  if (tracker == nullptr) return nullptr;

  constexpr int kInfo = HX_TRACKER_SERVICE_DEVICE_INFORMATION;
  hx_ble_sim_peripheral_add_service(tracker, Service(kInfo).uuid, 0);
  const char manufacturer[] = HX_TRACKER_SIM_MANUFACTURER;
  // sizeof counts the terminator. The decoder puts its own terminator in place of the last byte it
  // receives, so the name arrives whole.
  AddReadable(tracker, kInfo, HX_TRACKER_ROW_MANUFACTURER, HX_BLE_SIM_READ,
              reinterpret_cast<const uint8_t*>(manufacturer), sizeof manufacturer);
  // The version text starts at byte 9 of the firmware revision.
  uint8_t firmware[9 + sizeof HX_TRACKER_SIM_FIRMWARE] = {'r', 'e', 'v', 'i', 's',
                                                          'i', 'o', 'n', ' '};
  hx_strcpy(reinterpret_cast<char*>(firmware + 9), HX_TRACKER_SIM_FIRMWARE,
            sizeof HX_TRACKER_SIM_FIRMWARE);
  AddReadable(tracker, kInfo, HX_TRACKER_ROW_FIRMWARE, HX_BLE_SIM_READ, firmware, sizeof firmware);

  if (!(without & HX_TRACKER_SIM_WITHOUT_BATTERY_SERVICE)) {
    constexpr int kBattery = HX_TRACKER_SERVICE_BATTERY;
    hx_ble_sim_peripheral_add_service(tracker, Service(kBattery).uuid, 0);
    const uint8_t battery = HX_TRACKER_SIM_BATTERY;
    AddReadable(tracker, kBattery, HX_TRACKER_ROW_BATTERY_LEVEL,
                HX_BLE_SIM_READ | HX_BLE_SIM_NOTIFY, &battery, 1);
  }

  constexpr int kTracker = HX_TRACKER_SERVICE_TRACKER;
  hx_ble_sim_peripheral_add_service(tracker, Service(kTracker).uuid, 1);
  // The address is the first 6 of the 8 bytes in data4, so identifiers that differ only elsewhere
  // give the same address.
  AddReadable(tracker, kTracker, HX_TRACKER_ROW_ADDRESS, HX_BLE_SIM_READ, identifier.data4, 6);
  uint8_t identity[16];
  hx_tracker_sim_encode_orientation(0, 0, 0, 1, identity);
  const int orientation_properties = (without & HX_TRACKER_SIM_WITHOUT_ORIENTATION_DESCRIPTOR)
                                         ? HX_BLE_SIM_READ
                                         : HX_BLE_SIM_READ | HX_BLE_SIM_NOTIFY;
  AddReadable(tracker, kTracker, HX_TRACKER_ROW_ORIENTATION, orientation_properties, identity,
              sizeof identity);
  if (!(without & HX_TRACKER_SIM_WITHOUT_CALIBRATION)) {
    // Kind 1 with a zero third byte, which decodes to 0: the tracker starts out uncalibrated.
    const uint8_t calibration[] = {0x01, 0x00, 0x00};
    AddReadable(tracker, kTracker, HX_TRACKER_ROW_CALIBRATION, HX_BLE_SIM_NOTIFY, calibration,
                sizeof calibration);
  }
  AddReadable(tracker, kTracker, HX_TRACKER_ROW_CONTROL, HX_BLE_SIM_WRITE, nullptr, 0);
  // Advertising is turned on last, when the whole profile is in place.
  hx_ble_sim_peripheral_set_advertising(tracker, 1);
  return tracker;
}

int hx_tracker_sim_notify_orientation(_HXBleSimPeripheral* tracker, float x, float y, float z,
                                      float w) {
  uint8_t wire[16];
  hx_tracker_sim_encode_orientation(x, y, z, w, wire);
  return hx_ble_sim_peripheral_notify(
      tracker, Service(HX_TRACKER_SERVICE_TRACKER).uuid,
      CharacteristicUuid(HX_TRACKER_SERVICE_TRACKER, HX_TRACKER_ROW_ORIENTATION), wire,
      sizeof wire);
}

int hx_tracker_sim_notify_battery(_HXBleSimPeripheral* tracker, uint8_t percent) {
  return hx_ble_sim_peripheral_notify(
      tracker, Service(HX_TRACKER_SERVICE_BATTERY).uuid,
      CharacteristicUuid(HX_TRACKER_SERVICE_BATTERY, HX_TRACKER_ROW_BATTERY_LEVEL), &percent, 1);
}

int hx_tracker_sim_notify_calibrated(_HXBleSimPeripheral* tracker, uint8_t calibrated) {
  // Kind 1 passes the decoder's check, and the flag sits in the third byte, where any non-zero
  // value decodes to 1.
  const uint8_t report[] = {0x01, 0x00, calibrated};
  return hx_ble_sim_peripheral_notify(
      tracker, Service(HX_TRACKER_SERVICE_TRACKER).uuid,
      CharacteristicUuid(HX_TRACKER_SERVICE_TRACKER, HX_TRACKER_ROW_CALIBRATION), report,
      sizeof report);
}
