/* UUID and address conversions. Synchronous and callable from any thread. A failure raises
 * HX_BLE_ERROR_OPERATION_FAILED (5) in the calling thread's error slot (read and clear it with
 * hx_get_error); these functions do not clear the slot on success. */
#ifndef HX_BLE_UUID_H
#define HX_BLE_UUID_H

#include <stdbool.h>
#include <stdint.h>

#include "hx_ble_types.h"
#include "hx_export.h"

HX_EXTERN_C_BEGIN

/* The Bluetooth base UUID 00000000-0000-1000-8000-00805F9B34FB. */
HX_EXPORT extern const _HXBleUUID baseUuid;

/* uuid := the base UUID with data1 := value. */
HX_EXPORT void hx_ble_uuid_from_i16(_HXBleUUID* uuid, uint16_t value);
HX_EXPORT void hx_ble_uuid_from_i32(_HXBleUUID* uuid, uint32_t value);
/* value := data1 when uuid is a 16-bit (resp. 32-bit) UUID on the base UUID; otherwise error 5
 * and value is left alone. */
HX_EXPORT void hx_ble_uuid_to_i16(const _HXBleUUID* uuid, uint16_t* value);
HX_EXPORT void hx_ble_uuid_to_i32(const _HXBleUUID* uuid, uint32_t* value);

/* Parses the short form (1 to 8 hexadecimal digits on the base UUID, e.g. "2902") or the full
 * 8-4-4-4-12 form, in either case. Each group must be complete: a short or malformed text
 * raises error 5; the fields set before the failing group keep their values. Characters after
 * the 36th are ignored. */
HX_EXPORT void hx_ble_uuid_from_str(_HXBleUUID* uuid, const char* text);
/* Writes 36 upper-case characters and a zero into text, which holds at least 37 bytes. */
HX_EXPORT void hx_ble_uuid_to_str(const _HXBleUUID* uuid, char* text);

/* Parses six hexadecimal pairs at positions 0, 3, 6, 9, 12 and 15; the characters between them
 * may be anything. A pair that is cut short or not hexadecimal raises error 5: earlier bytes
 * keep their values and the failing pair's byte becomes 0. */
HX_EXPORT void hx_ble_address_from_str(_HXBleAddress* address, const char* text);
/* Writes "XX:XX:XX:XX:XX:XX" in upper case and a zero into text, which holds at least 18
 * bytes. */
HX_EXPORT void hx_ble_address_to_str(const _HXBleAddress* address, char* text);

static inline bool hx_ble_address_is_null(const _HXBleAddress* address) {
  int i;
  for (i = 0; i < 6; ++i) {
    if (address->bytes[i] != 0) return false;
  }
  return true;
}

static inline bool hx_ble_uuid_is_null(const _HXBleUUID* uuid) {
  int i;
  if (uuid->data1 != 0 || uuid->data2 != 0 || uuid->data3 != 0) return false;
  for (i = 0; i < 8; ++i) {
    if (uuid->data4[i] != 0) return false;
  }
  return true;
}

HX_EXTERN_C_END

#endif
