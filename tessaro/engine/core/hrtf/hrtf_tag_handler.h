// One entry of the reader's process-wide tag-handler table: the two member readers that count and
// parse a tag kind, and the kind's nominal size.
#ifndef TESSARO_ENGINE_HRTF_HRTF_TAG_HANDLER_H
#define TESSARO_ENGINE_HRTF_HRTF_TAG_HANDLER_H

#include <cstdint>

#include "hrtf/hrtf_records.h"
#include "hrtf/hrtf_result.h"

namespace tessaro::hrtf {

class HrtfReadOnlyDescriptor;

// Readers start behind the tag header and leave `position` where they stopped; the loader then
// checks that this is the tag's end.
typedef HRTF_RESULT (HrtfReadOnlyDescriptor::*HrtfTagCounter)(const uint8_t* image, uint64_t length,
                                                              uint64_t& position,
                                                              const HRTF_TAG* tag);
typedef HRTF_RESULT (HrtfReadOnlyDescriptor::*HrtfTagParser)(const uint8_t* image, uint64_t length,
                                                             uint64_t& position,
                                                             const HRTF_TAG* tag, int tagIndex);

// The table is shared by every descriptor, so this type deliberately has no virtual destructor:
// its entries are never deleted through a base pointer.
class HrtfReadOnlyTagHandler {
 public:
  constexpr explicit HrtfReadOnlyTagHandler(uint32_t nominalSize)
      : counter_(nullptr), parser_(nullptr), nominalSize_(nominalSize) {}

  virtual void Initialize(HrtfTagCounter counter, HrtfTagParser parser);
  virtual bool IsInitialized() const;

  HrtfTagCounter Counter() const { return counter_; }
  HrtfTagParser Parser() const { return parser_; }
  uint32_t NominalSize() const { return nominalSize_; }

 private:
  HrtfTagCounter counter_;
  HrtfTagParser parser_;
  uint32_t nominalSize_;
};

}  // namespace tessaro::hrtf

#endif
