// The per-kind tag readers and the process-wide table that dispatches to them.
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "hrtf/hrtf_descriptor.h"
#include "hrtf/hrtf_tag_fields.h"
#include "hx_assert.h"

namespace tessaro::hrtf {
namespace {

constexpr float kPi = 3.14159265358979f;

// Angles are compared in float so that 180 degrees written as float pi is accepted.
bool IsAngleInRange(float radians) { return radians > -kPi && radians <= kPi; }

// Widens the channel count to 64 bits before multiplying, so even a 32-bit stride near its maximum
// cannot wrap the size. Order 3 with a stride of 256 gives 16 * 256 * 4 = 16384 bytes.
uint64_t HoaBlockBytes(uint32_t order, uint32_t stride) {
  const uint64_t channels = static_cast<uint64_t>(order + 1) * (order + 1);
  return channels * stride * sizeof(float);
}

// A NaN or infinite tap turns every later output sample into NaN, and a tap beyond the bound can
// overflow the convolution sums.
HRTF_RESULT CheckSamples(const uint8_t* block, uint64_t bytes) {
  // A block of zero bytes never enters the loop and passes. Samples are copied out because the
  // image need not be aligned for float reads.
  for (uint64_t at = 0; at + sizeof(float) <= bytes; at += sizeof(float)) {
    float sample;
    std::memcpy(&sample, block + at, sizeof sample);
    // Written as a negated "within bounds" test because every comparison with NaN is false;
    // testing for "greater than" would let NaN through.
    if (!(std::fabs(sample) <= kMaxFilterSample)) return HRTF_RESULT_BAD_FILTER_SAMPLE;
  }
  return HRTF_RESULT_OK;
}

// Checks one sample block in a fixed order: placement first, then the bounds against the bytes at
// hand, and the samples last, since reading them relies on the bounds having held.
HRTF_RESULT CheckBlock(const uint8_t* image, uint64_t length, uint64_t offset, uint64_t bytes) {
  const HRTF_RESULT result = HrtfReadOnlyDescriptor::CheckDataBlockValidity(
      image, offset, bytes, HrtfReadOnlyDescriptor::AlignedByte(bytes));
  if (result != HRTF_RESULT_OK) return result;
  // Subtracting from length avoids the overflow that offset + bytes could suffer. With length
  // 1000, offset 900 and 200 bytes, 200 exceeds the 100 left and the block is refused.
  if (offset > length || bytes > length - offset) return HRTF_RESULT_TRUNCATED;
  return CheckSamples(image + offset, bytes);
}

}  // namespace

// Entries are ordered by tag id, starting with id 1 at index 0, and must stay in step with TAG_ID
// and with the Initialize calls below. Each size includes the 16-byte header: a HOA filter has
// four 4-byte fields and two 8-byte offsets, so 16 + 16 + 16 = 48. Metadata has only its header
// here because its strings vary in length.
HrtfReadOnlyTagHandler HrtfReadOnlyDescriptor::m_HandlerTable[kTagIdCount] = {
    HrtfReadOnlyTagHandler(24), HrtfReadOnlyTagHandler(24), HrtfReadOnlyTagHandler(16),
    HrtfReadOnlyTagHandler(24), HrtfReadOnlyTagHandler(48), HrtfReadOnlyTagHandler(24),
    HrtfReadOnlyTagHandler(48), HrtfReadOnlyTagHandler(24),
};

void HrtfReadOnlyTagHandler::Initialize(HrtfTagCounter counter, HrtfTagParser parser) {
  counter_ = counter;
  parser_ = parser;
}

bool HrtfReadOnlyTagHandler::IsInitialized() const {
  return nominalSize_ != 0 && counter_ != nullptr && parser_ != nullptr;
}

// Every construction needs the table; a function-local static makes the one fill race-free when
// descriptors are first built on several threads at once.
void HrtfReadOnlyDescriptor::FillHandlerTable() {
  static const bool filled = [] {
    if (m_HandlerTable[0].IsInitialized()) return true;
    using D = HrtfReadOnlyDescriptor;
    // Only HOA filters and binaural-direct speakers contribute totals to the counting pass; the
    // other kinds use SkipTag there and have their contents read only by their parser.
    m_HandlerTable[0].Initialize(&D::SkipTag, &D::ParseChecksum);
    m_HandlerTable[1].Initialize(&D::SkipTag, &D::ParseTagContainer);
    m_HandlerTable[2].Initialize(&D::SkipTag, &D::ParseMetadata);
    m_HandlerTable[3].Initialize(&D::SkipTag, &D::ParseGlobalHoaFilterInfo);
    m_HandlerTable[4].Initialize(&D::GetHighestOrder, &D::ParseHoaFilter);
    m_HandlerTable[5].Initialize(&D::SkipTag, &D::ParseGlobalBinauralDirectSpeakerInfo);
    m_HandlerTable[6].Initialize(&D::CountSpeakers, &D::ParseBinauralDirectSpeaker);
    m_HandlerTable[7].Initialize(&D::SkipTag, &D::ParseDistance);
    return true;
  }();
  (void)filled;
}

// The index is not checked: it must be a tag id less one, from 0 to 7.
const HrtfReadOnlyTagHandler& HrtfReadOnlyDescriptor::HandlerTable(int index) const {
  return m_HandlerTable[index];
}

// Sets the position from the tag's own start rather than advancing it, because the position
// already stands behind the header and adding the full size would overshoot by 16 bytes. It
// measures from the image_ member, which must therefore be set before counting starts.
HRTF_RESULT HrtfReadOnlyDescriptor::SkipTag(const uint8_t* /*image*/, uint64_t /*length*/,
                                            uint64_t& position, const HRTF_TAG* tag) {
  // The caller has bounded the size by the data offset, so this cannot wrap.
  position = static_cast<uint64_t>(reinterpret_cast<const uint8_t*>(tag) - image_) + TagSize(tag);
  return HRTF_RESULT_OK;
}

// Raises highestOrder_ to the largest order met. The remaining fields are loaded only to move the
// position to the tag's end, which the loader checks; their values are left for ParseHoaFilter to
// judge.
HRTF_RESULT HrtfReadOnlyDescriptor::GetHighestOrder(const uint8_t* image, uint64_t length,
                                                    uint64_t& position, const HRTF_TAG* /*tag*/) {
  uint32_t order = 0, lengthField = 0, legacyLength = 0;
  float rate = 0;
  uint64_t leftOffset = 0, rightOffset = 0;
  if (!LoadUint32(image, length, position, order)) return HRTF_RESULT_TRUNCATED;
  // The order is refused already while counting, so highestOrder_ can never exceed kMaxHoaOrder
  // through this reader.
  if (order == 0 || order > kMaxHoaOrder) return HRTF_RESULT_BAD_ORDER;
  if (!LoadFloat(image, length, position, rate) ||
      !LoadUint32(image, length, position, lengthField) ||
      !LoadUint32(image, length, position, legacyLength) ||
      !LoadUint64(image, length, position, leftOffset)) {
    return HRTF_RESULT_TRUNCATED;
  }
  // Version 3 added the second offset to the layout. In earlier versions the fields end 40 bytes
  // from the tag's start, and reading 8 more would run into the next tag.
  if (FileVersion() >= 3 && !LoadUint64(image, length, position, rightOffset)) {
    return HRTF_RESULT_TRUNCATED;
  }
  if (order > highestOrder_) highestOrder_ = order;
  return HRTF_RESULT_OK;
}

// Counts the tag and tracks the longest response without checking any value. Until
// ParseBinauralDirectSpeaker has accepted the tags, longestSpeakerLength_ can hold a length above
// kMaxFilterLength.
HRTF_RESULT HrtfReadOnlyDescriptor::CountSpeakers(const uint8_t* image, uint64_t length,
                                                  uint64_t& position, const HRTF_TAG* /*tag*/) {
  float azimuth = 0, elevation = 0, rate = 0;
  uint32_t speakerLength = 0;
  uint64_t leftOffset = 0, rightOffset = 0;
  if (!LoadFloat(image, length, position, azimuth) ||
      !LoadFloat(image, length, position, elevation) || !LoadFloat(image, length, position, rate) ||
      !LoadUint32(image, length, position, speakerLength) ||
      !LoadUint64(image, length, position, leftOffset) ||
      !LoadUint64(image, length, position, rightOffset)) {
    return HRTF_RESULT_TRUNCATED;
  }
  // Both totals change only after every field has loaded, so a truncated tag is not counted.
  ++speakerCount_;
  if (speakerLength > longestSpeakerLength_) longestSpeakerLength_ = speakerLength;
  return HRTF_RESULT_OK;
}

// Checks only the tag's place and its reserved word. The checksum is loaded to step over it and is
// not compared with anything here.
HRTF_RESULT HrtfReadOnlyDescriptor::ParseChecksum(const uint8_t* image, uint64_t length,
                                                  uint64_t& position, const HRTF_TAG* /*tag*/,
                                                  int tagIndex) {
  if (tagIndex != 0) return HRTF_RESULT_CHECKSUM_TAG_NOT_FIRST;
  uint32_t checksum = 0, reserved = 0;
  if (!LoadUint32(image, length, position, checksum) ||
      !LoadUint32(image, length, position, reserved)) {
    return HRTF_RESULT_TRUNCATED;
  }
  return reserved == 0 ? HRTF_RESULT_OK : HRTF_RESULT_CHECKSUM_RESERVED;
}

// Checks that container ids are unique and non-zero and that container spans nest. A container at
// index t with n children covers tags t + 1 to t + n, and openContainers_ is a stack of the
// indexes of containers whose spans may still be open.
HRTF_RESULT HrtfReadOnlyDescriptor::ParseTagContainer(const uint8_t* image, uint64_t length,
                                                      uint64_t& position, const HRTF_TAG* /*tag*/,
                                                      int tagIndex) {
  uint32_t childCount = 0, ownId = 0;
  if (!LoadUint32(image, length, position, childCount) ||
      !LoadUint32(image, length, position, ownId)) {
    return HRTF_RESULT_TRUNCATED;
  }
  if (ownId == 0) return HRTF_RESULT_CONTAINER_ID_ZERO;
  bool added = false;
  // Insert's return value reports memory alone; a repeated id succeeds with added false, so the
  // two cases need separate tests.
  if (!containerOwnIds_.Insert(ownId, added)) return HRTF_RESULT_OUT_OF_MEMORY;
  if (!added) return HRTF_RESULT_CONTAINER_ID_REUSED;
  // Spans that ended before this tag can enclose no later tag either. Accepted spans nest, so the
  // top of what remains is the last earlier container whose span reaches this tag.
  while (openContainerCount_ > 0) {
    const int top = openContainers_[openContainerCount_ - 1];
    const uint64_t topEnd =
        static_cast<uint64_t>(top) +
        tag_fields::Read<uint32_t>(tags_[top], tag_fields::kContainerChildCount);
    // With the top container at index 2 and 5 children, its span ends at 7. A container at index 4
    // may then have 3 children, ending at 7, but not 4, ending at 8. One at index 8 lies beyond
    // the span, so the top is popped and the next one tried.
    if (topEnd >= static_cast<uint64_t>(tagIndex)) {
      if (static_cast<uint64_t>(tagIndex) + childCount > topEnd) {
        return HRTF_RESULT_NESTED_SPAN_TOO_LONG;
      }
      break;
    }
    --openContainerCount_;
  }
  return PushOpenContainer(tagIndex);
}

// Strings must lie inside their tag: a key or value whose bytes run past the tag's end is an
// overrun, not something to point at.
HRTF_RESULT HrtfReadOnlyDescriptor::ParseMetadata(const uint8_t* image, uint64_t length,
                                                  uint64_t& position, const HRTF_TAG* tag,
                                                  int /*tagIndex*/) {
  // The position stands just behind the header, so stepping back by the header size gives the
  // tag's start and adding the tag size gives its end.
  const uint64_t end = position - TAG_HEADER_SIZE + TagSize(tag);
  const uint32_t containerId = TagContainerId(tag);
  // A pair is read only while more than 4 bytes remain, since exactly 4 are the closing word and
  // must not be taken for a key's length.
  while (position < end && end - position > 4) {
    LE_STRING key, value;
    // The tag's end is passed as the limit instead of the image length, which keeps a long length
    // prefix from reaching into the following tags.
    if (!LoadString(image, end, position, key)) return HRTF_RESULT_METADATA_OVERRUN;
    if (position > end) return HRTF_RESULT_METADATA_OVERRUN;
    // Fewer than 4 bytes cannot hold the length of a value, so the key just read is not added.
    if (end - position < 4) break;
    if (!LoadString(image, end, position, value)) return HRTF_RESULT_METADATA_OVERRUN;
    if (position > end) return HRTF_RESULT_METADATA_OVERRUN;
    const HRTF_RESULT result = AddMetadata(containerId, key, value);
    if (result != HRTF_RESULT_OK) return result;
  }
  if (position > end) return HRTF_RESULT_METADATA_OVERRUN;
  // The closing word is optional: a tag whose last pair ends exactly at its end is accepted too.
  // When present, it must be zero.
  if (end - position == 4) {
    uint32_t closing = 0;
    if (!LoadUint32(image, length, position, closing)) return HRTF_RESULT_TRUNCATED;
    if (closing != 0) return HRTF_RESULT_METADATA_CLOSING_WORD;
  }
  return HRTF_RESULT_OK;
}

HRTF_RESULT HrtfReadOnlyDescriptor::ParseGlobalHoaFilterInfo(const uint8_t* image, uint64_t length,
                                                             uint64_t& position,
                                                             const HRTF_TAG* /*tag*/,
                                                             int /*tagIndex*/) {
  uint32_t format = 0;
  float energy = 0;
  if (!LoadUint32(image, length, position, format)) return HRTF_RESULT_TRUNCATED;
  if (format != 0) return HRTF_RESULT_BAD_FORMAT;
  if (!LoadFloat(image, length, position, energy)) return HRTF_RESULT_TRUNCATED;
  // Only an energy of exactly 1 is accepted; NaN also fails this comparison.
  return energy == 1.0f ? HRTF_RESULT_OK : HRTF_RESULT_BAD_NORMALIZED_ENERGY;
}

// Validates the fields in layout order, returning the first fault, then checks the sample blocks.
// The layout depends on the file version: a separate stride is allowed only before version 2, and
// a second offset exists only from version 3.
HRTF_RESULT HrtfReadOnlyDescriptor::ParseHoaFilter(const uint8_t* image, uint64_t length,
                                                   uint64_t& position, const HRTF_TAG* tag,
                                                   int /*tagIndex*/) {
  if (TagContainerId(tag) == 0) return HRTF_RESULT_OUTSIDE_CONTAINER;
  const uint32_t version = FileVersion();
  uint32_t order = 0, filterLength = 0, legacyLength = 0;
  float rate = 0;
  uint64_t leftOffset = 0, rightOffset = 0;
  if (!LoadUint32(image, length, position, order)) return HRTF_RESULT_TRUNCATED;
  if (order == 0 || order > kMaxHoaOrder) return HRTF_RESULT_BAD_ORDER;
  if (!LoadFloat(image, length, position, rate)) return HRTF_RESULT_TRUNCATED;
  // The negated form refuses NaN along with zero and negative rates.
  if (!(rate > 0)) return HRTF_RESULT_BAD_SAMPLING_RATE;
  if (!LoadUint32(image, length, position, filterLength) ||
      !LoadUint32(image, length, position, legacyLength)) {
    return HRTF_RESULT_TRUNCATED;
  }
  if (filterLength > kMaxFilterLength) return HRTF_RESULT_FILTER_TOO_LONG;
  if (version >= 2 && legacyLength != 0) return HRTF_RESULT_BAD_LEGACY_LENGTH;
  // A stride shorter than the taps would make each channel read into the next one's samples.
  if (legacyLength != 0 && legacyLength < filterLength) return HRTF_RESULT_BAD_LEGACY_LENGTH;
  // A legacy length of 0 means the channels are packed without gaps. At order 1 with 200 taps and
  // a legacy length of 256, the block takes 4 * 256 * 4 = 4096 bytes instead of 3200, and the fill
  // samples between channels are checked as well.
  const uint32_t stride = legacyLength != 0 ? legacyLength : filterLength;
  const uint64_t blockBytes = HoaBlockBytes(order, stride);
  if (!LoadUint64(image, length, position, leftOffset)) return HRTF_RESULT_TRUNCATED;
  if (version < 3) return CheckBlock(image, length, leftOffset, blockBytes);
  if (!LoadUint64(image, length, position, rightOffset)) return HRTF_RESULT_TRUNCATED;
  // From version 3 a zero offset means that side has no block. One side may be absent, but not
  // both.
  if (leftOffset == 0 && rightOffset == 0) return HRTF_RESULT_NO_HOA_BLOCK;
  for (uint64_t offset : {leftOffset, rightOffset}) {
    if (offset == 0) continue;
    const HRTF_RESULT result = CheckBlock(image, length, offset, blockBytes);
    if (result != HRTF_RESULT_OK) return result;
  }
  return HRTF_RESULT_OK;
}

HRTF_RESULT HrtfReadOnlyDescriptor::ParseGlobalBinauralDirectSpeakerInfo(const uint8_t* image,
                                                                         uint64_t length,
                                                                         uint64_t& position,
                                                                         const HRTF_TAG* /*tag*/,
                                                                         int /*tagIndex*/) {
  uint32_t format = 0, reserved = 0;
  if (!LoadUint32(image, length, position, format)) return HRTF_RESULT_TRUNCATED;
  if (format != 0) return HRTF_RESULT_BAD_FORMAT;
  if (!LoadUint32(image, length, position, reserved)) return HRTF_RESULT_TRUNCATED;
  return reserved == 0 ? HRTF_RESULT_OK : HRTF_RESULT_BINAURAL_RESERVED;
}

// Unlike a HOA filter, a speaker needs both responses: a zero offset is not skipped but goes
// through CheckBlock like any other.
HRTF_RESULT HrtfReadOnlyDescriptor::ParseBinauralDirectSpeaker(const uint8_t* image,
                                                               uint64_t length, uint64_t& position,
                                                               const HRTF_TAG* tag,
                                                               int /*tagIndex*/) {
  if (TagContainerId(tag) == 0) return HRTF_RESULT_OUTSIDE_CONTAINER;
  float azimuth = 0, elevation = 0, rate = 0;
  uint32_t speakerLength = 0;
  uint64_t leftOffset = 0, rightOffset = 0;
  if (!LoadFloat(image, length, position, azimuth)) return HRTF_RESULT_TRUNCATED;
  // The range test is false for NaN, so NaN angles are refused here and for the elevation below.
  if (!IsAngleInRange(azimuth)) return HRTF_RESULT_BAD_AZIMUTH;
  if (!LoadFloat(image, length, position, elevation)) return HRTF_RESULT_TRUNCATED;
  if (!IsAngleInRange(elevation)) return HRTF_RESULT_BAD_ELEVATION;
  if (!LoadFloat(image, length, position, rate)) return HRTF_RESULT_TRUNCATED;
  if (!(rate > 0)) return HRTF_RESULT_BAD_SAMPLING_RATE;
  if (!LoadUint32(image, length, position, speakerLength) ||
      !LoadUint64(image, length, position, leftOffset) ||
      !LoadUint64(image, length, position, rightOffset)) {
    return HRTF_RESULT_TRUNCATED;
  }
  if (speakerLength > kMaxFilterLength) return HRTF_RESULT_FILTER_TOO_LONG;
  const uint64_t bytes = static_cast<uint64_t>(speakerLength) * sizeof(float);
  for (uint64_t offset : {leftOffset, rightOffset}) {
    const HRTF_RESULT result = CheckBlock(image, length, offset, bytes);
    if (result != HRTF_RESULT_OK) return result;
  }
  return HRTF_RESULT_OK;
}

// Stores the distance in the entry of the tag's container, allowing one distance per container.
HRTF_RESULT HrtfReadOnlyDescriptor::ParseDistance(const uint8_t* image, uint64_t length,
                                                  uint64_t& position, const HRTF_TAG* tag,
                                                  int /*tagIndex*/) {
  if (TagContainerId(tag) == 0) return HRTF_RESULT_OUTSIDE_CONTAINER;
  float distance = 0;
  uint32_t reserved = 0;
  if (!LoadFloat(image, length, position, distance)) return HRTF_RESULT_TRUNCATED;
  if (!(distance > 0)) return HRTF_RESULT_BAD_DISTANCE;
  if (!LoadUint32(image, length, position, reserved)) return HRTF_RESULT_TRUNCATED;
  if (reserved != 0) return HRTF_RESULT_DISTANCE_RESERVED;
  // The loader enters every header's container id before it parses the tag.
  ContainerEntry* entry = FindContainerEntry(TagContainerId(tag));
  HX_ASSERT(entry != nullptr);
  // NaN marks an entry without a distance. The test for a positive distance above refuses NaN, so
  // a stored distance can never look like an unset one.
  if (!std::isnan(entry->distance)) return HRTF_RESULT_SECOND_DISTANCE;
  entry->distance = distance;
  return HRTF_RESULT_OK;
}

}  // namespace tessaro::hrtf
