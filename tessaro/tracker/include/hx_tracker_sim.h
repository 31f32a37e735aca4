/* A simulated head tracker on the Bluetooth library's simulated radio (hx_ble_sim.h): a virtual
 * peripheral that advertises the tracker service and carries the GATT profile of TRACKER_DESC,
 * with helpers that send what a real tracker would. Tests script everything else (read errors,
 * link loss, held answers) through hx_ble_sim.h on the returned peripheral.
 *
 * Setting TESSARO_SIMULATED_TRACKER=1 in the environment makes the first hx_scanner_create of
 * the process add one such tracker, which keeps turning slowly about the vertical axis, so that
 * a host program shows head tracking end to end without hardware. */
#ifndef HX_TRACKER_SIM_H
#define HX_TRACKER_SIM_H

#include <stdint.h>

#include "hx_ble_sim.h"
#include "hx_ble_types.h"
#include "hx_export.h"

HX_EXTERN_C_BEGIN

/* Parts of the profile a simulated tracker can leave out. */
#define HX_TRACKER_SIM_WITHOUT_BATTERY_SERVICE 1u
#define HX_TRACKER_SIM_WITHOUT_CALIBRATION 2u
/* The orientation characteristic offers no notifications, hence no configuration descriptor. */
#define HX_TRACKER_SIM_WITHOUT_ORIENTATION_DESCRIPTOR 4u

/* Values the simulated tracker starts with. */
#define HX_TRACKER_SIM_MANUFACTURER "Simulated tracker"
#define HX_TRACKER_SIM_FIRMWARE "1.2.3"
#define HX_TRACKER_SIM_BATTERY 100

/* Adds an advertising tracker peripheral named name (null: no name) with identifier, leaving
 * out the parts in without (HX_TRACKER_SIM_WITHOUT_*). Its address characteristic holds the
 * first six bytes of data4 of the identifier. Null when the radio refuses the peripheral (a
 * repeated identifier). Remove it with hx_ble_sim_peripheral_remove. */
HX_EXPORT _HXBleSimPeripheral* hx_tracker_sim_add(_HXBleUUID identifier, const char* name,
                                                  unsigned without);

/* The wire form of a quaternion x, y, z, w: four big-endian int32 with 30 fraction bits in the
 * order w, x, y, z. Components are clamped to the range the format holds. */
HX_EXPORT void hx_tracker_sim_encode_orientation(float x, float y, float z, float w,
                                                 uint8_t wire[16]);

/* Store the value and notify the centrals subscribed to it; 1 on success, 0 when the
 * peripheral lacks the characteristic. */
HX_EXPORT int hx_tracker_sim_notify_orientation(_HXBleSimPeripheral* tracker, float x, float y,
                                                float z, float w);
HX_EXPORT int hx_tracker_sim_notify_battery(_HXBleSimPeripheral* tracker, uint8_t percent);
/* Sends the calibration status report 01 00 flag. */
HX_EXPORT int hx_tracker_sim_notify_calibrated(_HXBleSimPeripheral* tracker, uint8_t calibrated);

HX_EXTERN_C_END

#endif
