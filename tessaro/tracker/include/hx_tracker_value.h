/* Values of the head tracker's characteristics and the codecs between them and the wire bytes.
 *
 * The codecs are pure functions without locks; the tracker calls them under its own mutex.
 * A decoder never reads past the length it is given: a value shorter than its format is refused
 * (false), so it stores nothing and raises no event. */
#ifndef HX_TRACKER_VALUE_H
#define HX_TRACKER_VALUE_H

#include <stdbool.h>
#include <stdint.h>

#include "hx_export.h"

HX_EXTERN_C_BEGIN

/* One decoded value, 16 bytes. Which member is live follows from the characteristic:
 * text (manufacturer, firmware; zero-terminated), address (6 bytes), byte (battery percent,
 * calibrated flag) or quaternion (orientation x, y, z, w). Pointers point into a buffer owned by
 * the tracker's characteristic record. For the control encoder, text is the command to send. */
typedef union HXTrackerValue {
  const char* text;
  const uint8_t* address;
  uint8_t byte;
  float quaternion[4];
  uint8_t bytes[16];
} HXTrackerValue;

/* Decodes length bytes of data into *value. buffer points to the record's owned heap pointer
 * (null at first), which a decoder of texts and addresses reallocates with hx_realloc and points
 * the value at. False: the bytes hold no value; *value and *buffer are left as they were. */
typedef bool (*HXTrackerUnmarshalFunc)(HXTrackerValue* value, void** buffer, const uint8_t* data,
                                       uint64_t length);

/* Encodes *value into a fresh hx_malloc block (*bytes, *length) that the caller writes and then
 * frees with hx_free. False: nothing to write, *bytes and *length are untouched. */
typedef bool (*HXTrackerMarshalFunc)(const HXTrackerValue* value, uint8_t** bytes,
                                     uint64_t* length);

/* Whole value as text (at least 1 byte): at most length - 1 characters, stopping at a zero
 * byte, always terminated. */
HX_EXPORT bool hx_tracker_unmarshal_manufacturer(HXTrackerValue* value, void** buffer,
                                                 const uint8_t* data, uint64_t length);
/* The text starting at byte 9 (at least 10 bytes), at most 8 characters, always terminated. */
HX_EXPORT bool hx_tracker_unmarshal_firmware(HXTrackerValue* value, void** buffer,
                                             const uint8_t* data, uint64_t length);
/* The first 6 bytes. */
HX_EXPORT bool hx_tracker_unmarshal_address(HXTrackerValue* value, void** buffer,
                                            const uint8_t* data, uint64_t length);
/* Byte 0, percent. */
HX_EXPORT bool hx_tracker_unmarshal_battery_level(HXTrackerValue* value, void** buffer,
                                                  const uint8_t* data, uint64_t length);
/* 16 bytes: four big-endian int32 with 30 fraction bits in the order w, x, y, z; stored as
 * the floats x, y, z, w. */
HX_EXPORT bool hx_tracker_unmarshal_orientation(HXTrackerValue* value, void** buffer,
                                                const uint8_t* data, uint64_t length);
/* At least 3 bytes. Byte 0 must be 1 or 2 (a status report); the flag is then 1 when byte 2 is
 * not 0, else 0. Any other byte 0 carries no value. */
HX_EXPORT bool hx_tracker_unmarshal_calibrated(HXTrackerValue* value, void** buffer,
                                               const uint8_t* data, uint64_t length);
/* The text of value->text followed by its terminating zero byte. A null text: false. */
HX_EXPORT bool hx_tracker_marshal_control(const HXTrackerValue* value, uint8_t** bytes,
                                          uint64_t* length);

/* Commands of the control characteristic, each sent with its terminating zero (14 bytes). */
#define HX_TRACKER_COMMAND_CENTER "heading_reset"
#define HX_TRACKER_COMMAND_CALIBRATE "compass_reset"

HX_EXTERN_C_END

#endif
