/* The simulated radio, in place of BlueZ. Tests use this interface to script the adapter and
 * virtual peripherals with their GATT databases. A process's radio is chosen once, when its
 * first scanner or device starts: calling any function of this header except hx_ble_sim_drain
 * and hx_ble_sim_live_objects before then (hx_ble_sim_reset at the start of a test), or setting
 * TESSARO_SIMULATED_TRACKER=1, makes it this radio; afterwards they only script a radio that no
 * central manager may be using.
 *
 * The radio is process-wide. Script calls may come from any thread; they never call back into
 * the caller: every effect reaches the library's objects later, on the library's serial queue.
 * Functions returning int give 1 on success and 0 when a peripheral, service or characteristic
 * named does not exist (nothing changes then). UUIDs identify services and characteristics; the
 * first one with a matching UUID is meant. */
#ifndef HX_BLE_SIM_H
#define HX_BLE_SIM_H

#include <stddef.h>
#include <stdint.h>

#include "hx_ble_types.h"
#include "hx_export.h"

HX_EXTERN_C_BEGIN

/* Adapter states, as the platform's central manager reports them. */
enum {
  HX_BLE_SIM_ADAPTER_RESETTING = 1,    /* maps to error 6 */
  HX_BLE_SIM_ADAPTER_UNSUPPORTED = 2,  /* error 1 */
  HX_BLE_SIM_ADAPTER_UNAUTHORIZED = 3, /* error 2 */
  HX_BLE_SIM_ADAPTER_POWERED_OFF = 4,  /* error 3 */
  HX_BLE_SIM_ADAPTER_POWERED_ON = 5    /* error 0 */
};

/* Characteristic properties, with the Bluetooth property bit values. A characteristic with
 * HX_BLE_SIM_NOTIFY gets a configuration descriptor (0x2902) automatically. */
enum { HX_BLE_SIM_READ = 0x02, HX_BLE_SIM_WRITE = 0x08, HX_BLE_SIM_NOTIFY = 0x10 };

/* Operations that a script can make fail. */
enum {
  HX_BLE_SIM_OP_ANY = 0, /* whichever operation comes next */
  HX_BLE_SIM_OP_CONNECT = 1,
  HX_BLE_SIM_OP_DISCOVER_SERVICES = 2,
  HX_BLE_SIM_OP_DISCOVER_CHARACTERISTICS = 3,
  HX_BLE_SIM_OP_DISCOVER_DESCRIPTORS = 4,
  HX_BLE_SIM_OP_READ = 5,
  HX_BLE_SIM_OP_WRITE = 6,
  HX_BLE_SIM_OP_NOTIFY_STATE = 7
};

/* A virtual peripheral; valid from hx_ble_sim_peripheral_add until it is removed or the radio
 * is reset. */
typedef struct _HXBleSimPeripheral _HXBleSimPeripheral;

/* Removes every peripheral (connected ones lose their link with an error), drops held
 * responses, stops holding and powers the adapter on. Call it at the start of each test. */
HX_EXPORT void hx_ble_sim_reset(void);

/* Every central manager reports the new state. Leaving the powered-on state ends every scan
 * and drops every connection with an error. The adapter starts powered on. */
HX_EXPORT void hx_ble_sim_set_adapter_state(int state);
HX_EXPORT int hx_ble_sim_adapter_state(void);

/* A new peripheral, not advertising, with an empty GATT database. name may be null (it then
 * advertises no name) and is copied. identifier is what scans report and what
 * hx_ble_device_create connects to; it must be unique: a repeated identifier gives null. */
HX_EXPORT _HXBleSimPeripheral* hx_ble_sim_peripheral_add(_HXBleUUID identifier, const char* name,
                                                         int16_t rssi);
/* Connected centrals lose their link with an error. Null does nothing. */
HX_EXPORT void hx_ble_sim_peripheral_remove(_HXBleSimPeripheral* peripheral);

/* GATT database. advertised: the service UUID is part of the advertisement (what a scan filter
 * matches). value may be null with length 0. */
HX_EXPORT int hx_ble_sim_peripheral_add_service(_HXBleSimPeripheral* peripheral, _HXBleUUID service,
                                                int advertised);
HX_EXPORT int hx_ble_sim_peripheral_add_characteristic(_HXBleSimPeripheral* peripheral,
                                                       _HXBleUUID service,
                                                       _HXBleUUID characteristic, int properties,
                                                       const uint8_t* value, size_t length);
HX_EXPORT int hx_ble_sim_peripheral_add_descriptor(_HXBleSimPeripheral* peripheral,
                                                   _HXBleUUID service, _HXBleUUID characteristic,
                                                   _HXBleUUID descriptor, const uint8_t* value,
                                                   size_t length);

/* Advertising. A peripheral that advertises is reported once to every scan that starts, and
 * once to running scans when it starts advertising. hx_ble_sim_peripheral_advertise sends count
 * advertisements now, whether the flag is set or not: each reaches every running scan whose
 * filter matches (a scan without duplicates reports a peripheral only once). */
HX_EXPORT void hx_ble_sim_peripheral_set_advertising(_HXBleSimPeripheral* peripheral,
                                                     int advertising);
HX_EXPORT void hx_ble_sim_peripheral_advertise(_HXBleSimPeripheral* peripheral, int count);
HX_EXPORT void hx_ble_sim_peripheral_set_rssi(_HXBleSimPeripheral* peripheral, int16_t rssi);

/* Values. set_value changes the stored value silently; value gives a fresh hx_malloc copy of
 * the stored value (what the central last wrote, for a written characteristic) that the caller
 * frees with hx_free; write_count counts the writes the central made. */
HX_EXPORT int hx_ble_sim_peripheral_set_value(_HXBleSimPeripheral* peripheral, _HXBleUUID service,
                                              _HXBleUUID characteristic, const uint8_t* value,
                                              size_t length);
HX_EXPORT int hx_ble_sim_peripheral_value(_HXBleSimPeripheral* peripheral, _HXBleUUID service,
                                          _HXBleUUID characteristic, uint8_t** value,
                                          size_t* length);
HX_EXPORT int hx_ble_sim_peripheral_write_count(_HXBleSimPeripheral* peripheral, _HXBleUUID service,
                                                _HXBleUUID characteristic);

/* Notifications: the value is stored and sent to every connected central that switched
 * notifications on for the characteristic. notify_error sends a notification carrying an error
 * and no value. is_notifying: 1 when at least one connected central has them on. */
HX_EXPORT int hx_ble_sim_peripheral_notify(_HXBleSimPeripheral* peripheral, _HXBleUUID service,
                                           _HXBleUUID characteristic, const uint8_t* value,
                                           size_t length);
HX_EXPORT int hx_ble_sim_peripheral_notify_error(_HXBleSimPeripheral* peripheral,
                                                 _HXBleUUID service, _HXBleUUID characteristic);
HX_EXPORT int hx_ble_sim_peripheral_is_notifying(_HXBleSimPeripheral* peripheral,
                                                 _HXBleUUID service, _HXBleUUID characteristic);

/* Links. connection_count: centrals connected now. fail_next: the next operation of that kind
 * (HX_BLE_SIM_OP_...) answers with an error; calls add up. drop_link_after: the link of every
 * connected central drops with an error once n further operations have been answered (0 drops
 * at once; -1 cancels). drop_link: link loss now. */
HX_EXPORT int hx_ble_sim_peripheral_connection_count(_HXBleSimPeripheral* peripheral);
HX_EXPORT void hx_ble_sim_peripheral_fail_next(_HXBleSimPeripheral* peripheral, int operation);
HX_EXPORT void hx_ble_sim_peripheral_drop_link_after(_HXBleSimPeripheral* peripheral,
                                                     int operations);
HX_EXPORT void hx_ble_sim_peripheral_drop_link(_HXBleSimPeripheral* peripheral);

/* While held, answers to connect, cancel, discovery, read, write and notification-state
 * requests are kept back in order; release delivers them (to whatever still listens) and stops
 * holding. held_responses counts the answers kept back. */
HX_EXPORT void hx_ble_sim_hold_responses(void);
HX_EXPORT size_t hx_ble_sim_held_responses(void);
HX_EXPORT void hx_ble_sim_release_responses(void);

/* Waits until the library's queue has run every block and is idle, at most timeout_ms
 * milliseconds. 1 when idle, 0 on time-out. Never call it from a library callback. */
HX_EXPORT int hx_ble_sim_drain(int timeout_ms);
/* Platform objects (managers, peripherals, services, characteristics, descriptors and the
 * bridge's delegates) alive now: 0 once every library object is destroyed and the queue has
 * drained. */
HX_EXPORT size_t hx_ble_sim_live_objects(void);

HX_EXTERN_C_END

#endif
