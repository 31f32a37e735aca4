/* The head tracker's GATT profile as the tracker walks it when it connects: the exported table
 * TRACKER_DESC of three services, each with up to six characteristic rows. Constant data, safe to
 * read from any thread. */
#ifndef HX_TRACKER_DESC_H
#define HX_TRACKER_DESC_H

#include <stdint.h>

#include "hx_ble_types.h"
#include "hx_export.h"
#include "hx_tracker_value.h"

HX_EXTERN_C_BEGIN

#define HX_TRACKER_SERVICE_COUNT 3
#define HX_TRACKER_CHARACTERISTIC_COUNT 6

/* What the connect sequence does with a row (bits of flags). */
#define HX_TRACKER_FLAG_READ 1
#define HX_TRACKER_FLAG_WRITE 2
#define HX_TRACKER_FLAG_SUBSCRIBE 4

/* event of a row that raises no event. */
#define HX_TRACKER_NO_EVENT (-1)

/* One characteristic: an all-zero uuid ends its service's list. encoder and decoder may be null.
 * event is the _HXTrackerEvent type raised with each decoded value. */
typedef struct _HXTrackerChrDesc {
  _HXBleUUID uuid;
  HXTrackerMarshalFunc encoder;
  HXTrackerUnmarshalFunc decoder;
  int32_t event;
  int32_t flags;
  uint8_t reserved[16];
} _HXTrackerChrDesc;

/* One service: an all-zero uuid ends the table. */
typedef struct _HXTrackerSrvDesc {
  _HXBleUUID uuid;
  _HXTrackerChrDesc characteristics[HX_TRACKER_CHARACTERISTIC_COUNT];
} _HXTrackerSrvDesc;

/* Device Information (0x180A), Battery (0x180F), then the tracker service
 * C0AFD240-86DD-11E4-9809-0002A5D5C51B. The tracker finds rows by these positions. */
HX_EXPORT extern const _HXTrackerSrvDesc TRACKER_DESC[HX_TRACKER_SERVICE_COUNT];

#define HX_TRACKER_SERVICE_DEVICE_INFORMATION 0
#define HX_TRACKER_SERVICE_BATTERY 1
#define HX_TRACKER_SERVICE_TRACKER 2

#define HX_TRACKER_ROW_MANUFACTURER 0  /* Device Information */
#define HX_TRACKER_ROW_FIRMWARE 1      /* Device Information */
#define HX_TRACKER_ROW_BATTERY_LEVEL 0 /* Battery */
#define HX_TRACKER_ROW_ADDRESS 0       /* tracker service */
#define HX_TRACKER_ROW_ORIENTATION 1   /* tracker service */
#define HX_TRACKER_ROW_CALIBRATION 2   /* tracker service */
#define HX_TRACKER_ROW_CONTROL 3       /* tracker service */

HX_EXTERN_C_END

#endif
