// Life cycle of the descriptor and the two passes that validate and index an image.
#include "hrtf/hrtf_descriptor.h"

#include <cmath>
#include <cstring>
#include <new>

#include "hrtf/hrtf_tag_fields.h"
#include "hx_memory.h"

namespace tessaro::hrtf {
namespace {

constexpr float kQuarterPi = 0.7853982f;
constexpr int kFirstCapacity = 4;

// Grows an hx_malloc array to hold one more entry, doubling from kFirstCapacity.
template <typename T>
bool GrowForOneMore(T*& array, int count, int& capacity) {
  // Capacities go 0, 4, 8, 16, so the fifth entry triggers the step from 4 to 8.
  if (count < capacity) return true;
  const int next = capacity == 0 ? kFirstCapacity : capacity * 2;
  // The result is held apart from the array until it is known to be good: on failure the caller
  // keeps its old pointer, count and capacity, and the entries are still freed later by their
  // owner.
  void* grown = hx_realloc(array, sizeof(T) * static_cast<size_t>(next));
  if (!grown) return false;
  array = static_cast<T*>(grown);
  capacity = next;
  return true;
}

// Whether the counting pass can step over a tag of this size. Sizes that the loading pass refuses
// (below 16, not a multiple of 8, or running into the data area) end the counting pass early
// instead, so that the loading pass reaches them and reports their own code.
bool CountableTagSize(uint64_t size, uint64_t tagStart, uint64_t dataOffset) {
  // The subtraction cannot wrap because the counting loop only offers a tagStart at or below
  // dataOffset. With the data area at 160 and a tag at 96, 64 bytes are left: size 64 passes and
  // 72 does not.
  return size >= HrtfReadOnlyDescriptor::TAG_HEADER_SIZE && size % 8 == 0 &&
         size <= dataOffset - tagStart;
}

// Copying through memcpy allows any alignment of the image. Nothing is bounds-checked here, so the
// caller must know that eight bytes exist at the offset.
uint64_t ReadU64(const uint8_t* image, uint64_t offset) {
  uint64_t value;
  std::memcpy(&value, image + offset, sizeof(value));
  return value;
}

}  // namespace

// The object is built in place in an hx_malloc block, so it must go through Destroy, which runs
// the destructor and then hx_free; a plain delete would not match the allocation.
int HrtfReadOnlyDescriptor::Create(HrtfReadOnlyDescriptor*& descriptor) {
  void* memory = hx_malloc(sizeof(HrtfReadOnlyDescriptor));
  if (!memory) {
    descriptor = nullptr;
    return HRTF_RESULT_OUT_OF_MEMORY;
  }
  descriptor = new (memory) HrtfReadOnlyDescriptor();
  return HRTF_RESULT_OK;
}

void HrtfReadOnlyDescriptor::Destroy(HrtfReadOnlyDescriptor*& descriptor) {
  if (!descriptor) return;
  descriptor->Reset();
  descriptor->~HrtfReadOnlyDescriptor();
  hx_free(descriptor);
  descriptor = nullptr;
}

HrtfReadOnlyDescriptor::HrtfReadOnlyDescriptor()
    : image_(nullptr),
      imageLength_(0),
      metadata_(nullptr),
      metadataCount_(0),
      metadataCapacity_(0),
      tags_(nullptr),
      tagCount_(0),
      tagCapacity_(0),
      highestOrder_(0),
      speakerCount_(0),
      longestSpeakerLength_(0),
      lookupResolution_(kQuarterPi),
      hoaLeft_(nullptr),
      hoaRight_(nullptr),
      containers_(nullptr),
      containerCount_(0),
      containerCapacity_(0),
      lastContainerTag_(-1),
      openContainers_(nullptr),
      openContainerCount_(0),
      openContainerCapacity_(0) {
  // Both passes call through this table at id - 1 without checking the entry, so it has to be
  // filled before any load. Reset does not touch it, and it serves every later image.
  FillHandlerTable();
}

HrtfReadOnlyDescriptor::~HrtfReadOnlyDescriptor() { FreeInternalTables(); }

// Returns to the state without an image, while the look-up resolution and the handler table stay
// as they are. The image itself is not freed, because the descriptor only points into it.
void HrtfReadOnlyDescriptor::Reset() {
  FreeInternalTables();
  image_ = nullptr;
  imageLength_ = 0;
  highestOrder_ = 0;
  speakerCount_ = 0;
  longestSpeakerLength_ = 0;
}

void HrtfReadOnlyDescriptor::FreeInternalTables() {
  hx_free(metadata_);
  metadata_ = nullptr;
  metadataCount_ = metadataCapacity_ = 0;
  hx_free(tags_);
  tags_ = nullptr;
  tagCount_ = tagCapacity_ = 0;
  hx_free(containers_);
  containers_ = nullptr;
  containerCount_ = containerCapacity_ = 0;
  FreeHoaFilters();
  FreeLoadState();
}

// Drops what only the loading pass needs. LoadImage calls it on success, and after a failure Reset
// reaches it through FreeInternalTables. The last container goes back to -1 rather than 0, because
// 0 is the index of a real tag.
void HrtfReadOnlyDescriptor::FreeLoadState() {
  lastContainerTag_ = -1;
  containerOwnIds_.Clear();
  hx_free(openContainers_);
  openContainers_ = nullptr;
  openContainerCount_ = openContainerCapacity_ = 0;
}

HRTF_RESULT HrtfReadOnlyDescriptor::PushOpenContainer(int tagIndex) {
  if (!GrowForOneMore(openContainers_, openContainerCount_, openContainerCapacity_)) {
    return HRTF_RESULT_OUT_OF_MEMORY;
  }
  openContainers_[openContainerCount_++] = tagIndex;
  return HRTF_RESULT_OK;
}

void HrtfReadOnlyDescriptor::FreeHoaFilters() {
  hx_free(hoaLeft_);
  hx_free(hoaRight_);
  hoaLeft_ = nullptr;
  hoaRight_ = nullptr;
}

HRTF_RESULT HrtfReadOnlyDescriptor::AllocateHoaFilters() {
  // An order N has (N + 1) squared channels: order 3 gives 16 pointers per ear, and order 0 still
  // gives one. The old tables are not freed here, so they must be empty on entry, which the Reset
  // in Load ensures.
  const size_t channels = (highestOrder_ + 1) * (highestOrder_ + 1);
  hoaLeft_ = static_cast<const float**>(hx_malloc(channels * sizeof(float*)));
  hoaRight_ = static_cast<const float**>(hx_malloc(channels * sizeof(float*)));
  if (!hoaLeft_ || !hoaRight_) {
    // One of the two allocations may have succeeded, so both are released and nulled together.
    FreeHoaFilters();
    return HRTF_RESULT_OUT_OF_MEMORY;
  }
  hx_memset(hoaLeft_, 0, channels * sizeof(float*));
  hx_memset(hoaRight_, 0, channels * sizeof(float*));
  return HRTF_RESULT_OK;
}

HRTF_RESULT HrtfReadOnlyDescriptor::AllocateInternalTables() { return AllocateHoaFilters(); }

// The previous image is dropped before the new one is looked at, so a failed load leaves an empty
// descriptor, not the old contents. After success the tag table points into the image, which must
// stay in place and unchanged until the next Reset.
HRTF_RESULT HrtfReadOnlyDescriptor::Load(const void* image, unsigned long length) {
  Reset();
  if (!image) return HRTF_RESULT_TRUNCATED;
  const HRTF_RESULT result = LoadImage(static_cast<const uint8_t*>(image), length);
  if (result != HRTF_RESULT_OK) Reset();
  return result;
}

HRTF_RESULT HrtfReadOnlyDescriptor::Load(const void* image) {
  Reset();
  if (!image) return HRTF_RESULT_TRUNCATED;
  // The length comes from the image's own field at bytes 16 to 23. That field is read before any
  // check, so the caller must provide at least 24 readable bytes.
  return Load(image, static_cast<unsigned long>(ReadU64(static_cast<const uint8_t*>(image), 16)));
}

HRTF_RESULT HrtfReadOnlyDescriptor::LoadImage(const uint8_t* image, uint64_t length) {
  uint64_t position = 0;
  HRTF_RESULT result = LoadHeader(image, length, position);
  if (result != HRTF_RESULT_OK) return result;
  // This has to precede both passes, since DataOffset reads through image_.
  image_ = image;
  imageLength_ = length;
  result = CountTags(image, length);
  if (result != HRTF_RESULT_OK) return result;
  // The counting pass walked with a position of its own; the loading pass starts again at the
  // first tag and leaves the position where the fill begins.
  position = HEADER_SIZE;
  result = LoadTags(image, length, position);
  if (result != HRTF_RESULT_OK) return result;
  result = CheckFill(image, length, position);
  if (result != HRTF_RESULT_OK) return result;
  FreeLoadState();
  // The channel tables come last because their size depends on highestOrder_, which Reset has set
  // to 0 before the passes run.
  return AllocateInternalTables();
}

uint64_t HrtfReadOnlyDescriptor::DataOffset() const { return ReadU64(image_, 24); }

HRTF_RESULT HrtfReadOnlyDescriptor::CountTags(const uint8_t* image, uint64_t length) {
  speakerCount_ = 0;
  longestSpeakerLength_ = 0;
  uint64_t position = HEADER_SIZE;
  const uint64_t dataOffset = DataOffset();
  // Testing position against dataOffset first keeps the unsigned difference from wrapping. A
  // remainder shorter than a tag header also ends the walk, even without an end marker.
  while (position <= dataOffset && dataOffset - position >= TAG_HEADER_SIZE) {
    const uint64_t tagStart = position;
    const HRTF_RESULT result = CountTag(image, length, position);
    if (result == HRTF_RESULT_END_MARKER) break;
    if (result != HRTF_RESULT_OK) return result;
    // CountTag signals such a size by putting the position back; without this break the loop would
    // never end.
    if (position == tagStart) break;  // A size the loading pass judges.
  }
  return HRTF_RESULT_OK;
}

HRTF_RESULT HrtfReadOnlyDescriptor::CountTag(const uint8_t* image, uint64_t length,
                                             uint64_t& position) {
  const uint64_t tagStart = position;
  uint64_t size = 0;
  uint32_t id = 0;
  uint32_t containerId = 0;
  if (!LoadUint64(image, length, position, size)) return HRTF_RESULT_TRUNCATED;
  if (size == 0) return HRTF_RESULT_END_MARKER;
  if (!CountableTagSize(size, tagStart, DataOffset())) {
    position = tagStart;
    return HRTF_RESULT_OK;
  }
  if (!LoadUint32(image, length, position, id)) return HRTF_RESULT_TRUNCATED;
  // Ids start at 1 and index the handler table at id - 1, so this range check protects the call
  // below. Distance tags exist only from version 4 on.
  if (id < 1 || id > kTagIdCount || (id == TAG_ID_DISTANCE && FileVersion() < 4)) {
    return HRTF_RESULT_BAD_TAG_ID;
  }
  if (!LoadUint32(image, length, position, containerId)) return HRTF_RESULT_TRUNCATED;
  const HRTF_TAG* tag = reinterpret_cast<const HRTF_TAG*>(image + tagStart);
  const HRTF_RESULT result =
      (this->*m_HandlerTable[id - 1].Counter())(image, length, position, tag);
  if (result != HRTF_RESULT_OK) return result;
  // The handler must consume exactly the declared size: a tag at 96 with size 40 has to end at
  // 136, or the next tag would be read from the wrong place.
  if (position != tagStart + size) return HRTF_RESULT_TAG_SIZE_MISMATCH;
  return HRTF_RESULT_OK;
}

HRTF_RESULT HrtfReadOnlyDescriptor::LoadTags(const uint8_t* image, uint64_t length,
                                             uint64_t& position) {
  const uint64_t dataOffset = DataOffset();
  while (position <= dataOffset && dataOffset - position >= TAG_HEADER_SIZE) {
    const HRTF_RESULT result = LoadTag(image, length, position);
    if (result == HRTF_RESULT_END_MARKER) break;
    if (result != HRTF_RESULT_OK) return result;
  }
  return HRTF_RESULT_OK;
}

HRTF_RESULT HrtfReadOnlyDescriptor::LoadTag(const uint8_t* image, uint64_t length,
                                            uint64_t& position) {
  const uint64_t tagStart = position;
  uint64_t size = 0;
  uint32_t id = 0;
  uint32_t containerId = 0;
  if (!LoadUint64(image, length, position, size)) return HRTF_RESULT_TRUNCATED;
  if (size == 0) return HRTF_RESULT_END_MARKER;
  if (size < TAG_HEADER_SIZE) return HRTF_RESULT_TAG_TOO_SMALL;
  if (!IsByteAligned(size)) return HRTF_RESULT_SIZE_NOT_MULTIPLE_OF_8;
  // A tag may not reach into the data area; this also keeps tagStart + size from wrapping.
  if (size > DataOffset() - tagStart) return HRTF_RESULT_TRUNCATED;
  if (!LoadUint32(image, length, position, id)) return HRTF_RESULT_TRUNCATED;
  if (id < 1 || id > kTagIdCount || (id == TAG_ID_DISTANCE && FileVersion() < 4)) {
    return HRTF_RESULT_BAD_TAG_ID;
  }
  if (!LoadUint32(image, length, position, containerId)) return HRTF_RESULT_TRUNCATED;
  // Taken before the tag is added, so it is the index that the tag is about to get.
  const int tagIndex = tagCount_;
  if (!IsContainerIdValid(containerId, tagIndex)) return HRTF_RESULT_NOT_IN_CONTAINER;
  const HRTF_TAG* tag = reinterpret_cast<const HRTF_TAG*>(image + tagStart);
  // The reference and the container entry are in place before the handler runs, so it can rely on
  // both. A failure from here on leaves them behind, and Load clears them with its Reset.
  HRTF_RESULT result = AddTagReference(tag);
  if (result != HRTF_RESULT_OK) return result;
  // Each container id gets one entry, at the first tag that names it. Id 0 gets one too, as soon
  // as a top-level tag appears.
  if (!FindContainerEntry(containerId)) {
    result = AddContainerId(containerId);
    if (result != HRTF_RESULT_OK) return result;
  }
  result = (this->*m_HandlerTable[id - 1].Parser())(image, length, position, tag, tagIndex);
  if (result != HRTF_RESULT_OK) return result;
  // From the next tag on, this is the only container other than 0 that a tag may name. Once a
  // nested container has been read, a tag that names the outer one is therefore refused.
  if (id == TAG_ID_CONTAINER) lastContainerTag_ = tagIndex;
  if (position != tagStart + size) return HRTF_RESULT_TAG_SIZE_MISMATCH;
  return HRTF_RESULT_OK;
}

HRTF_RESULT HrtfReadOnlyDescriptor::CheckFill(const uint8_t* image, uint64_t length,
                                              uint64_t position) const {
  const uint64_t dataOffset = DataOffset();
  // Reads from just after the end marker, or from where the tags stopped, up to the data area.
  // With 6 bytes left, one zero word passes and the remaining 2 bytes give the multiple-of-4
  // error.
  while (position < dataOffset) {
    if (dataOffset - position < 4) return HRTF_RESULT_FILL_NOT_MULTIPLE_OF_4;
    uint32_t word = 0;
    if (!LoadUint32(image, length, position, word)) return HRTF_RESULT_TRUNCATED;
    if (word != 0) return HRTF_RESULT_NON_ZERO_AFTER_END_MARKER;
  }
  return HRTF_RESULT_OK;
}

// The last container tag before the candidate must be the one it names, and its span must reach
// the candidate. Top-level tags (container id 0) are always accepted.
bool HrtfReadOnlyDescriptor::IsContainerIdValid(uint32_t containerId, int tagIndex) const {
  if (containerId == 0) return true;
  if (lastContainerTag_ < 0 || lastContainerTag_ >= tagIndex) return false;
  const HRTF_TAG* tag = tags_[lastContainerTag_];
  const uint32_t childCount = tag_fields::Read<uint32_t>(tag, tag_fields::kContainerChildCount);
  const uint32_t ownId = tag_fields::Read<uint32_t>(tag, tag_fields::kContainerOwnId);
  // A container at index 2 with 3 children reaches indices 3 to 5, so 2 + 3 >= 5 holds and index 6
  // is refused. The sum is made in 64 bits because a child count near the 32-bit limit would wrap.
  return ownId == containerId &&
         static_cast<uint64_t>(lastContainerTag_) + childCount >= static_cast<uint64_t>(tagIndex);
}

HRTF_RESULT HrtfReadOnlyDescriptor::AddTagReference(const HRTF_TAG* tag) {
  return InsertTagReference(tag, tagCount_);
}

HRTF_RESULT HrtfReadOnlyDescriptor::InsertTagReference(const HRTF_TAG* tag, int index) {
  // An index outside 0 to tagCount_ means append.
  if (index < 0 || index > tagCount_) index = tagCount_;
  if (!GrowForOneMore(tags_, tagCount_, tagCapacity_)) return HRTF_RESULT_OUT_OF_MEMORY;
  // Moves from the end downwards so that no entry is overwritten before it is copied; the growth
  // above has made room for the write at tags_[tagCount_].
  for (int i = tagCount_; i > index; --i) tags_[i] = tags_[i - 1];
  tags_[index] = tag;
  ++tagCount_;
  return HRTF_RESULT_OK;
}

HRTF_RESULT HrtfReadOnlyDescriptor::AddContainerId(uint32_t containerId) {
  if (!GrowForOneMore(containers_, containerCount_, containerCapacity_)) {
    return HRTF_RESULT_OUT_OF_MEMORY;
  }
  containers_[containerCount_].containerId = containerId;
  // NaN stands for a distance not yet given. It compares unequal even to itself, so it must be
  // tested with isnan.
  containers_[containerCount_].distance = std::nanf("");
  ++containerCount_;
  return HRTF_RESULT_OK;
}

HRTF_RESULT HrtfReadOnlyDescriptor::AddMetadata(uint32_t containerId, const LE_STRING& key,
                                                const LE_STRING& value) {
  if (!GrowForOneMore(metadata_, metadataCount_, metadataCapacity_)) {
    return HRTF_RESULT_OUT_OF_MEMORY;
  }
  // The entry keeps pointers and lengths, and FreeInternalTables frees only the array, so the
  // texts must outlive the entry.
  MetadataEntry& entry = metadata_[metadataCount_];
  entry.containerId = containerId;
  entry.keyLength = key.length;
  entry.key = key.text;
  entry.valueLength = value.length;
  entry.value = value.text;
  ++metadataCount_;
  return HRTF_RESULT_OK;
}

// Linear search that returns null for an unknown id. The pointer goes stale at the next
// AddContainerId, because growing may move the array.
HrtfReadOnlyDescriptor::ContainerEntry* HrtfReadOnlyDescriptor::FindContainerEntry(
    uint32_t containerId) const {
  for (int i = 0; i < containerCount_; ++i) {
    if (containers_[i].containerId == containerId) return &containers_[i];
  }
  return nullptr;
}

}  // namespace tessaro::hrtf
