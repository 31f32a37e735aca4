// Bounded hexadecimal groups for the UUID and address text forms.
#ifndef TESSARO_BLE_OBJECTS_HEX_TEXT_H
#define TESSARO_BLE_OBJECTS_HEX_TEXT_H

#include <cstddef>
#include <cstdint>

namespace tessaro::ble {

// Reads exactly width hexadecimal digits (upper or lower case) starting at text, which must
// hold at least width characters. Every character of the group must be a digit: a group is
// never read across its boundary into the separator or the next group.
bool ParseHexGroup(const char* text, size_t width, uint32_t* value);

}  // namespace tessaro::ble

#endif
