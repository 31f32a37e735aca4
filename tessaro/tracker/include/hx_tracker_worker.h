/* The building blocks of the tracker's command worker, exported for diagnostics and tests. An
 * application uses hx_tracker.h only.
 *
 * The worker runs one command at a time from the tracker's queue. A Bluetooth command (types 0
 * to 7) becomes the pending command, makes its request outside every tracker lock and waits on
 * the wait condition until a BLE callback finishes it (hx_tracker_finish_cmd). A failed
 * completion aborts the queued rest of the sequence and queues fail, clean up and clear. */
#ifndef HX_TRACKER_WORKER_H
#define HX_TRACKER_WORKER_H

#include <stdbool.h>
#include <stdint.h>

#include "hx_ble_types.h"
#include "hx_export.h"
#include "hx_tracker.h"

HX_EXTERN_C_BEGIN

#define HX_TRACKER_CMD_CONNECT 0
#define HX_TRACKER_CMD_DISCONNECT 1
#define HX_TRACKER_CMD_DISCOVER_DEVICE 2
#define HX_TRACKER_CMD_DISCOVER_SERVICE 3
#define HX_TRACKER_CMD_DISCOVER_CHARACTERISTIC 4
#define HX_TRACKER_CMD_READ 5
#define HX_TRACKER_CMD_WRITE 6
#define HX_TRACKER_CMD_SUBSCRIBE 7
#define HX_TRACKER_CMD_SET_STATE 8
#define HX_TRACKER_CMD_FAIL 9
#define HX_TRACKER_CMD_CLEANUP 10
#define HX_TRACKER_CMD_CLEAR_ABORT 11
#define HX_TRACKER_CMD_STOP 12

/* Per-service and per-characteristic records of a tracker, and a queued command. */
typedef struct _HXTrackerSrv _HXTrackerSrv;
typedef struct _HXTrackerChr _HXTrackerChr;
typedef struct _HXTrackerCmd _HXTrackerCmd;

/* The worker loop, the routine of the tracker's thread (argument: the tracker). */
HX_EXPORT void hx_tracker_routine(const void* tracker);

/* Fill a record from TRACKER_DESC (service index, or row index of the record's service); false,
 * with nothing to destroy, when that entry's UUID is all zero. */
HX_EXPORT bool hx_tracker_srv_init(_HXTrackerSrv* record, _HXTracker* tracker, int index);
HX_EXPORT void hx_tracker_srv_destroy(_HXTrackerSrv* record);
HX_EXPORT bool hx_tracker_chr_init(_HXTrackerChr* record, _HXTrackerSrv* service, int index);
HX_EXPORT void hx_tracker_chr_destroy(_HXTrackerChr* record);

/* A zeroed heap command of that type; destroy frees it (null does nothing). */
HX_EXPORT _HXTrackerCmd* hx_tracker_cmd_create(int32_t type);
HX_EXPORT void hx_tracker_cmd_destroy(_HXTrackerCmd* command);

/* Start: false when the sequence is aborted or the tracker is being destroyed (the command then
 * does nothing); otherwise the command becomes pending. Wait: until nothing is pending or the
 * tracker is being destroyed. */
HX_EXPORT bool hx_tracker_start_cmd(_HXTracker* tracker, _HXTrackerCmd* command);
HX_EXPORT void hx_tracker_wait_cmd(_HXTracker* tracker);
/* Completion from a BLE callback; true when it matched the pending command (same type, and the
 * same records where given). A non-zero ble_error then aborts the sequence. */
HX_EXPORT bool hx_tracker_finish_cmd(_HXTracker* tracker, int32_t type, _HXTrackerSrv* service,
                                     _HXTrackerChr* characteristic, int32_t ble_error);
/* A connection that ended without a pending disconnect: aborts with HX_TRACKER_ERROR_CONNECTION. */
HX_EXPORT void hx_tracker_force_finish_cmd(_HXTracker* tracker);

/* Commands 0 to 10, run by the worker. */
HX_EXPORT void hx_tracker_connect_cmd(_HXTracker* tracker, _HXTrackerCmd* command);
HX_EXPORT void hx_tracker_disconnect_cmd(_HXTracker* tracker, _HXTrackerCmd* command);
HX_EXPORT void hx_tracker_discover_dev_cmd(_HXTracker* tracker, _HXTrackerCmd* command);
HX_EXPORT void hx_tracker_discover_srv_cmd(_HXTracker* tracker, _HXTrackerCmd* command);
HX_EXPORT void hx_tracker_discover_chr_cmd(_HXTracker* tracker, _HXTrackerCmd* command);
HX_EXPORT void hx_tracker_read_chr_cmd(_HXTracker* tracker, _HXTrackerCmd* command);
HX_EXPORT void hx_tracker_write_chr_cmd(_HXTracker* tracker, _HXTrackerCmd* command);
HX_EXPORT void hx_tracker_subscribe_chr_cmd(_HXTracker* tracker, _HXTrackerCmd* command);
HX_EXPORT void hx_tracker_update_state_cmd(_HXTracker* tracker, _HXTrackerCmd* command);
HX_EXPORT void hx_tracker_update_error_cmd(_HXTracker* tracker, _HXTrackerCmd* command);
HX_EXPORT void hx_tracker_cleanup_cmd(_HXTracker* tracker, _HXTrackerCmd* command);

/* The callbacks given to the BLE objects: user is the tracker (device), the service record
 * (service) or the characteristic record (characteristic, descriptor). */
HX_EXPORT void hx_tracker_device_callback(const HXBleEvent* event, _HXBleDevice* sender,
                                          void* user);
HX_EXPORT void hx_tracker_service_callback(const HXBleEvent* event, _HXBleEntry* sender,
                                           void* user);
HX_EXPORT void hx_tracker_characteristic_callback(const HXBleEvent* event, _HXBleEntry* sender,
                                                  void* user);
HX_EXPORT void hx_tracker_descriptor_callback(const HXBleEvent* event, _HXBleEntry* sender,
                                              void* user);

HX_EXTERN_C_END

#endif
