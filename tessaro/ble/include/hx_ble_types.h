/* Value records, object handles, states, errors and events of the Bluetooth LE central library.
 *
 * Error rule of the library: every operation that involves a device only queues work and
 * returns nothing; its result, success or failure, arrives later as one event on the object's
 * callback. An operation called in a state where it does not apply is ignored: no event, and the
 * object's error field keeps its value. Only the text conversions (hx_ble_uuid.h) fail
 * synchronously, through the calling thread's error slot (hx_error.h). */
#ifndef HX_BLE_TYPES_H
#define HX_BLE_TYPES_H

#include <stdint.h>

#include "hx_array.h"
#include "hx_export.h"

HX_EXTERN_C_BEGIN

/* A device address, in the order it is printed (byte 0 first). */
typedef struct _HXBleAddress {
  uint8_t bytes[6];
} _HXBleAddress;

/* A 128-bit UUID. data1 to data3 are in host byte order, data4 in the order the text form
 * shows. Text form: 8-4-4-4-12 hexadecimal digits (data1, data2, data3, data4[0..1],
 * data4[2..7]). A short (16- or 32-bit) UUID is the base UUID with data1 replaced. */
typedef struct _HXBleUUID {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];
} _HXBleUUID;

/* Names a found peripheral: 88 bytes without gaps. */
typedef struct _HXBleDeviceInfo {
  /* Zero-terminated, at most 63 characters; empty when the peripheral advertises no name. */
  char name[64];
  /* dBm as a 16-bit two's-complement value: read it through int16_t. */
  uint16_t rssi;
  /* All zero where the platform gives no address. */
  _HXBleAddress address;
  /* The platform's identifier of the peripheral: what hx_ble_device_create connects to. */
  _HXBleUUID identifier;
} _HXBleDeviceInfo;

/* Object states: one numbering for scanners, devices and entries. */
enum {
  HX_BLE_STATE_IDLE = 0,          /* scanner */
  HX_BLE_STATE_SCANNING = 1,      /* scanner */
  HX_BLE_STATE_DISCONNECTED = 2,  /* device */
  HX_BLE_STATE_CONNECTING = 3,    /* device */
  HX_BLE_STATE_CONNECTED = 4,     /* device */
  HX_BLE_STATE_UNDISCOVERED = 5,  /* entry */
  HX_BLE_STATE_DISCOVERING = 6,   /* device, entry */
  HX_BLE_STATE_DISCOVERED = 7,    /* device, entry */
  HX_BLE_STATE_DISCONNECTING = 8, /* device */
  HX_BLE_STATE_INVALID = 9        /* entry; final */
};

enum {
  HX_BLE_ERROR_NONE = 0,
  HX_BLE_ERROR_UNSUPPORTED = 1,      /* Bluetooth LE is not supported on this machine */
  HX_BLE_ERROR_UNAUTHORIZED = 2,     /* the application may not use Bluetooth */
  HX_BLE_ERROR_POWERED_OFF = 3,      /* Bluetooth is powered off */
  HX_BLE_ERROR_CONNECTION = 4,       /* connection failed or lost */
  HX_BLE_ERROR_OPERATION_FAILED = 5, /* request refused, no peripheral, or malformed text */
  HX_BLE_ERROR_NOT_READY = 6         /* the adapter state is not yet known, or it is resetting */
};

/* Entry kinds. */
enum { HX_BLE_ENTRY_SERVICE = 0, HX_BLE_ENTRY_CHARACTERISTIC = 1, HX_BLE_ENTRY_DESCRIPTOR = 2 };

enum {
  HX_BLE_EVENT_SCAN_RESULT = 0,
  HX_BLE_EVENT_SCAN_FAILED = 1,
  HX_BLE_EVENT_STATE_CHANGED = 2,
  HX_BLE_EVENT_DISCOVERED = 3,
  HX_BLE_EVENT_VALUE_READ = 4,
  HX_BLE_EVENT_VALUE_WRITTEN = 5,
  HX_BLE_EVENT_VALUE_CHANGED = 6,
  HX_BLE_EVENT_INVALIDATED = 7
};

/* Event payloads. Each begins with the int32 event type; a payload starts at offset 4 where it
 * holds no pointer and at offset 8 where it does. */
typedef struct HXBleScanResultEvent {
  int32_t type;
  _HXBleDeviceInfo info; /* a copy; offset 4 */
} HXBleScanResultEvent;

typedef struct HXBleScanFailedEvent {
  int32_t type;
  int32_t error;
} HXBleScanFailedEvent;

typedef struct HXBleStateChangedEvent {
  int32_t type;
  int32_t state;
  int32_t error;
} HXBleStateChangedEvent;

typedef struct HXBleDiscoveredEvent {
  int32_t type;
  /* Array of _HXBleUUID of the discovered children, or null when there is none. */
  _HXArray* uuids;
  int32_t error;
} HXBleDiscoveredEvent;

/* Value read (4), written (5) and changed (6); a changed value always carries error 0. */
typedef struct HXBleValueEvent {
  int32_t type;
  const uint8_t* data;
  uint64_t length;
  int32_t error;
} HXBleValueEvent;

/* The record lives only during the callback. Its array and value pointers point into the
 * sending object's storage and stay valid until that storage next changes (the next discovery
 * or value, an invalidation or the object's destruction). */
typedef union HXBleEvent {
  int32_t type;
  HXBleScanResultEvent scan_result;
  HXBleScanFailedEvent scan_failed;
  HXBleStateChangedEvent state_changed;
  HXBleDiscoveredEvent discovered;
  HXBleValueEvent value;
} HXBleEvent;

/* Opaque handles: made by their create function, freed only by the matching destroy. */
typedef struct _HXBleScanner _HXBleScanner;
typedef struct _HXBleDevice _HXBleDevice;
/* One record for a service, characteristic or descriptor. */
typedef struct _HXBleEntry _HXBleEntry;

/* A reference to a platform object (service, characteristic or descriptor) held by the bridge;
 * the library only hashes, compares, retains and releases it. */
typedef void* HXBlePlatformHandle;

/* Callbacks run with the sending object's mutex held, which is recursive: a callback may call
 * into the same object and the objects that hang off it. Events from platform results arrive on
 * the library's serial queue; only the immediate failure of an operation is raised on the
 * calling thread. */
typedef void (*HXBleScannerCallback)(const HXBleEvent* event, _HXBleScanner* scanner, void* user);
typedef void (*HXBleDeviceCallback)(const HXBleEvent* event, _HXBleDevice* device, void* user);
typedef void (*HXBleEntryCallback)(const HXBleEvent* event, _HXBleEntry* entry, void* user);

HX_EXTERN_C_END

#endif
