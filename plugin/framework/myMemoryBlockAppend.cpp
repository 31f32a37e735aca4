/*
 * Appends one block as a four-byte length and its data, 3 bytes adding 7; arguments are checked
 * first, so a refused call changes nothing.
 */
#include <juce_core/juce_core.h>

#include <limits>

#include "myMemoryBlock.h"

bool myMemoryBlock::appendBlock(const void* data, long length) {
  if (target == nullptr || length < 0 ||
      static_cast<unsigned long>(length) > std::numeric_limits<std::uint32_t>::max() ||
      (data == nullptr && length > 0))
    return false;
  const auto field = static_cast<std::uint32_t>(length);
  target->append(&field, sizeof field);
  if (length > 0) target->append(data, static_cast<size_t>(length));
  lastLength = length;
  return true;
}
