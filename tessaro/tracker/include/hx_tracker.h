/* The tracker: drives one head tracker found by the scanner. Connecting walks TRACKER_DESC,
 * reads and subscribes to its characteristics and turns every value into an event; centre and
 * calibrate write the control characteristic.
 *
 * Error rule: every operation that involves the device only queues a command for the tracker's
 * own worker thread and returns at once; results and failures arrive later as events. A failure
 * at any step skips the rest of the sequence, reports HX_TRACKER_EVENT_STATE_CHANGED with state
 * HX_TRACKER_STATE_DISCONNECTED and the error, and tears down the Bluetooth objects.
 *
 * Threads and locks: HX_TRACKER_EVENT_STATE_CHANGED arrives on the worker thread with the
 * tracker's mutex held; value events (3 to 8) on the Bluetooth library's queue with the BLE
 * device's mutex and the tracker's mutex held. A callback returns promptly and must not destroy
 * the tracker. Getters take the tracker's mutex and may be called from any thread. */
#ifndef HX_TRACKER_H
#define HX_TRACKER_H

#include <stdbool.h>
#include <stdint.h>

#include "hx_ble_types.h"
#include "hx_export.h"
#include "hx_tracker_event.h"

HX_EXTERN_C_BEGIN

#define HX_TRACKER_STATE_DISCONNECTED 0
#define HX_TRACKER_STATE_CONNECTING 1
#define HX_TRACKER_STATE_CONNECTED 2
#define HX_TRACKER_STATE_DISCONNECTING 3

typedef struct _HXTracker _HXTracker;

typedef void (*HXTrackerCallback)(const _HXTrackerEvent* event, _HXTracker* tracker, void* user);

/* A tracker for the found tracker info (copied) with its worker running, in state
 * HX_TRACKER_STATE_DISCONNECTED. context is handed to the BLE device (pass null).
 *
 * A tracker holds its identity (as hx_tracker_info_equal compares them) from an accepted
 * hx_tracker_connect until that connection fails, is lost or a disconnect is queued; only one
 * tracker holds an identity at a time. While another tracker holds info's identity, this
 * returns null and raises HX_TRACKER_ERROR_CONNECTION in the calling thread's error slot, so
 * creating a tracker for every report of a running scan is harmless: a caller keeps the tracker
 * it has when null comes back. Every other function of this header treats a null tracker as a
 * tracker that is not connected. */
HX_EXPORT _HXTracker* hx_tracker_create(const HXTrackerInfo* info, void* context);
/* Stops the worker and tears down the Bluetooth objects; returns promptly even while a request
 * is unanswered. No callback runs once it has returned. Null does nothing. Never call it from
 * the tracker's own callback. */
HX_EXPORT void hx_tracker_destroy(_HXTracker* tracker);

/* Stored under the tracker's mutex. */
HX_EXPORT void hx_tracker_set_event_callback(_HXTracker* tracker, HXTrackerCallback callback,
                                             void* user);
HX_EXPORT HXTrackerCallback hx_tracker_event_callback(_HXTracker* tracker);
HX_EXPORT void* hx_tracker_event_callback_args(_HXTracker* tracker);

HX_EXPORT HXTrackerInfo hx_tracker_info(_HXTracker* tracker);
HX_EXPORT int32_t hx_tracker_state(_HXTracker* tracker);
/* The last tracker error (HX_TRACKER_ERROR_*). */
HX_EXPORT int32_t hx_tracker_error(_HXTracker* tracker);

/* Queues the connect sequence: HX_TRACKER_STATE_CONNECTING, then, once every characteristic has
 * been read and subscribed, HX_TRACKER_STATE_CONNECTED. Accepted while the tracker holds no
 * connection (after creation, after hx_tracker_disconnect, and from the state event that
 * reports a failure on) and no other tracker holds its identity; otherwise nothing happens. */
HX_EXPORT void hx_tracker_connect(_HXTracker* tracker);
/* Queues the disconnect sequence: HX_TRACKER_STATE_DISCONNECTING, then
 * HX_TRACKER_STATE_DISCONNECTED with error 0. Ignored while the tracker holds no connection. */
HX_EXPORT void hx_tracker_disconnect(_HXTracker* tracker);
/* Queue "heading_reset" (centre the heading) or "compass_reset" (recalibrate the compass) for
 * the control characteristic; no event. Without a connection, the write is dropped. */
HX_EXPORT void hx_tracker_center(_HXTracker* tracker);
HX_EXPORT void hx_tracker_calibrate(_HXTracker* tracker);

/* Fresh hx_malloc copies the caller frees with hx_free; null before the first value. */
HX_EXPORT char* hx_tracker_manufacturer(_HXTracker* tracker);
HX_EXPORT char* hx_tracker_firmware(_HXTracker* tracker);
/* Copies the tracker's own 6-byte address to address, all zero before the first value. */
HX_EXPORT void hx_tracker_address(_HXTracker* tracker, uint8_t address[6]);
/* Percent, 0 before the first value. */
HX_EXPORT uint8_t hx_tracker_battery_level(_HXTracker* tracker);
/* The quaternion x, y, z, w; all zero before the first value. */
HX_EXPORT void hx_tracker_orientation(_HXTracker* tracker, float quaternion[4]);
/* 1 calibrated, 0 not (or no value yet). */
HX_EXPORT uint8_t hx_tracker_is_calibrated(_HXTracker* tracker);

HX_EXTERN_C_END

#endif
