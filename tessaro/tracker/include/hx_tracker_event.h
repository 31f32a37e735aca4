/* Records shared by the tracker scanner, the tracker and their callers: the found-tracker record
 * HXTrackerInfo, the event record _HXTrackerEvent, the tracker error codes and the mapping from
 * Bluetooth LE errors to them. */
#ifndef HX_TRACKER_EVENT_H
#define HX_TRACKER_EVENT_H

#include <stdbool.h>
#include <stdint.h>

#include "hx_ble_types.h"
#include "hx_export.h"
#include "hx_tracker_value.h"

HX_EXTERN_C_BEGIN

/* Tracker errors (events 1 and 2, hx_scanner_error, hx_tracker_error). */
#define HX_TRACKER_ERROR_NONE 0
#define HX_TRACKER_ERROR_UNAUTHORIZED 1
#define HX_TRACKER_ERROR_UNSUPPORTED 2
#define HX_TRACKER_ERROR_POWERED_OFF 3
#define HX_TRACKER_ERROR_CONNECTION 4
#define HX_TRACKER_ERROR_OPERATION 5
#define HX_TRACKER_ERROR_NOT_READY 6

/* Event types. */
#define HX_TRACKER_EVENT_FOUND 0
#define HX_TRACKER_EVENT_SCAN_FAILED 1
#define HX_TRACKER_EVENT_STATE_CHANGED 2
#define HX_TRACKER_EVENT_MANUFACTURER 3
#define HX_TRACKER_EVENT_FIRMWARE 4
#define HX_TRACKER_EVENT_ADDRESS 5
#define HX_TRACKER_EVENT_BATTERY_LEVEL 6
#define HX_TRACKER_EVENT_ORIENTATION 7
#define HX_TRACKER_EVENT_CALIBRATED 8

/* A found tracker, 81 packed bytes. Every byte not named here is zero. */
typedef struct __attribute__((packed)) HXTrackerInfo {
  char name[64];       /* zero-terminated, at most 63 characters, empty when none advertised */
  uint8_t has_address; /* 1 when the device's Bluetooth address is not all zero */
  union __attribute__((packed)) {
    _HXBleAddress address; /* has_address 1: the 6 address bytes, the other 10 bytes zero */
    _HXBleUUID identifier; /* has_address 0: the platform's identifier of the peripheral */
  } id;
} HXTrackerInfo;

/* The record given to scanner and tracker callbacks; it lives only during the callback. Each
 * layout begins with the type. Pointers in value (texts, address) point into buffers of the
 * sending tracker and stay valid until the same characteristic delivers its next value or the
 * tracker is destroyed. */
typedef union _HXTrackerEvent {
  int32_t type;
  struct {
    int32_t type; /* HX_TRACKER_EVENT_FOUND */
    HXTrackerInfo info;
  } found;
  struct {
    int32_t type; /* HX_TRACKER_EVENT_SCAN_FAILED */
    int32_t error;
  } scan_failed;
  struct {
    int32_t type; /* HX_TRACKER_EVENT_STATE_CHANGED */
    int32_t state;
    int32_t error;
  } state_changed;
  struct {
    int32_t type; /* HX_TRACKER_EVENT_MANUFACTURER to HX_TRACKER_EVENT_CALIBRATED */
    HXTrackerValue value;
  } value;
} _HXTrackerEvent;

/* Bluetooth LE error (0 to 6) to tracker error: 1 and 2 exchange places, the others keep their
 * number, and codes out of range become HX_TRACKER_ERROR_NOT_READY. */
HX_EXPORT int32_t hx_tracker_error_from_ble(int32_t ble_error);

/* True when a and b name the same tracker: a's has_address decides whether the addresses or the
 * identifiers are compared. */
HX_EXPORT bool hx_tracker_info_equal(const HXTrackerInfo* a, const HXTrackerInfo* b);

HX_EXTERN_C_END

#endif
