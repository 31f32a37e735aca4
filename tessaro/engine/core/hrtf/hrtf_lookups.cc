// Read-only look-ups over a loaded image: header fields, tag searches, filters and distances.
#include <cmath>
#include <cstring>

#include "hrtf/hrtf_descriptor.h"
#include "hrtf/hrtf_tag_fields.h"

namespace tessaro::hrtf {

using tag_fields::ContainerMatches;
using tag_fields::RateMatches;
using tag_fields::Read;

namespace {

// The wildcard counts on either side, so a tag stored with kAnyOrder answers a request for any
// order.
bool OrderMatches(uint32_t a, uint32_t b) { return a == b || a == kAnyOrder || b == kAnyOrder; }

uint32_t ReadHeaderU32(const uint8_t* image, size_t offset) {
  uint32_t value;
  std::memcpy(&value, image + offset, sizeof(value));
  return value;
}

}  // namespace

uint32_t HrtfReadOnlyDescriptor::FileVersion() const { return ReadHeaderU32(image_, 8); }

uint32_t HrtfReadOnlyDescriptor::FileChecksum() const { return ReadHeaderU32(image_, 12); }

// The first tag in file order wins, so later duplicates of an id are ignored by the global getters
// built on this.
const HRTF_TAG* HrtfReadOnlyDescriptor::FirstTagWithId(uint32_t id) const {
  for (int i = 0; i < tagCount_; ++i) {
    if (TagId(tags_[i]) == id) return tags_[i];
  }
  return nullptr;
}

// The checksum tag counts only as the very first tag; anywhere else it is treated as absent, and
// the result is all ones.
uint32_t HrtfReadOnlyDescriptor::TagAreaChecksum() const {
  if (tagCount_ == 0 || TagId(tags_[0]) != TAG_ID_CHECKSUM) return 0xFFFFFFFFu;
  return Read<uint32_t>(tags_[0], tag_fields::kChecksumValue);
}

uint32_t HrtfReadOnlyDescriptor::GlobalHoaFormat() const {
  const HRTF_TAG* tag = FirstTagWithId(TAG_ID_GLOBAL_HOA_FILTER_INFO);
  return tag ? Read<uint32_t>(tag, tag_fields::kGlobalFormat) : 0;
}

// A set without the global tag reports an energy of 1, not 0, unlike the format getters, which
// fall back to 0.
float HrtfReadOnlyDescriptor::GlobalHoaNormalizedEnergy() const {
  const HRTF_TAG* tag = FirstTagWithId(TAG_ID_GLOBAL_HOA_FILTER_INFO);
  return tag ? Read<float>(tag, tag_fields::kGlobalEnergy) : 1.0f;
}

uint32_t HrtfReadOnlyDescriptor::GlobalBinauralDirectFormat() const {
  const HRTF_TAG* tag = FirstTagWithId(TAG_ID_GLOBAL_BINAURAL_DIRECT_SPEAKER_INFO);
  return tag ? Read<uint32_t>(tag, tag_fields::kGlobalFormat) : 0;
}

bool HrtfReadOnlyDescriptor::HasTagId(uint32_t id) const { return FirstTagWithId(id) != nullptr; }

// Compares the id that a container tag defines for itself, not the one from TagContainerId, which
// is the container id in the common tag head. Returns a position in tags_, or -1.
int HrtfReadOnlyDescriptor::FindContainerTag(uint32_t containerId) const {
  for (int i = 0; i < tagCount_; ++i) {
    if (TagId(tags_[i]) == TAG_ID_CONTAINER &&
        Read<uint32_t>(tags_[i], tag_fields::kContainerOwnId) == containerId) {
      return i;
    }
  }
  return -1;
}

bool HrtfReadOnlyDescriptor::ContainerHasTagId(uint32_t container, uint32_t id) const {
  const int index = FindContainerTag(container);
  if (index < 0) return false;
  const uint64_t children = Read<uint32_t>(tags_[index], tag_fields::kContainerChildCount);
  // A container's children are the tags that directly follow it, as many as its child count says.
  // The second condition stops at the end of the tag list if the count reaches beyond it. `k` has
  // 64 bits, so even the largest 32-bit count cannot make the loop wrap.
  for (uint64_t k = 1; k <= children && index + k < static_cast<uint64_t>(tagCount_); ++k) {
    if (TagId(tags_[index + k]) == id) return true;
  }
  return false;
}

bool HrtfReadOnlyDescriptor::HasGlobalMetadata() const {
  for (int i = 0; i < tagCount_; ++i) {
    // Container id 0 in the tag head marks metadata that belongs to the whole set.
    if (TagId(tags_[i]) == TAG_ID_METADATA && TagContainerId(tags_[i]) == 0) return true;
  }
  return false;
}

// Resumable search: start with nextTagIndex at 0 or below and call again with the same struct
// until it returns false. The index then rests at tagCount_, so further calls keep failing, and
// containerId keeps the last container found.
bool HrtfReadOnlyDescriptor::FindContainer(CONTAINER_SEARCH& search) const {
  for (int i = search.nextTagIndex < 0 ? 0 : search.nextTagIndex; i < tagCount_; ++i) {
    if (TagId(tags_[i]) != TAG_ID_CONTAINER) continue;
    search.containerId = Read<uint32_t>(tags_[i], tag_fields::kContainerOwnId);
    search.nextTagIndex = i + 1;
    return true;
  }
  search.nextTagIndex = tagCount_;
  return false;
}

// Steps through the metadata_ entries instead of the tags, so nextEntryIndex is not a tag
// position. At the end the struct is left unchanged.
bool HrtfReadOnlyDescriptor::FindMetadata(METADATA_SEARCH& search) const {
  const int index = search.nextEntryIndex < 0 ? 0 : search.nextEntryIndex;
  if (index >= metadataCount_) return false;
  const MetadataEntry& entry = metadata_[index];
  search.containerId = entry.containerId;
  search.key = entry.key;
  search.keyLength = entry.keyLength;
  search.value = entry.value;
  search.valueLength = entry.valueLength;
  search.nextEntryIndex = index + 1;
  return true;
}

void HrtfReadOnlyDescriptor::DescribeHoaFilter(const HRTF_TAG* tag,
                                               HOA_FILTER_SEARCH& filter) const {
  filter.containerId = TagContainerId(tag);
  filter.order = Read<uint32_t>(tag, tag_fields::kHoaOrder);
  filter.samplingRate = Read<float>(tag, tag_fields::kHoaRate);
  filter.length = Read<uint32_t>(tag, tag_fields::kHoaLength);
  GetHoaFilterPointer(tag, filter.left, filter.right);
}

// Distance in floats between the filters of neighbouring channels. It can differ from the filter
// length only in version 1 files, where a non-zero legacy length takes precedence.
uint32_t HrtfReadOnlyDescriptor::HoaFilterChannelStride(const HRTF_TAG* tag) const {
  const uint32_t legacy = Read<uint32_t>(tag, tag_fields::kHoaLegacyLength);
  if (FileVersion() == 1 && legacy != 0) return legacy;
  return Read<uint32_t>(tag, tag_fields::kHoaLength);
}

bool HrtfReadOnlyDescriptor::FindHoaFilter(HOA_FILTER_SEARCH& search) const {
  for (int i = search.nextTagIndex < 0 ? 0 : search.nextTagIndex; i < tagCount_; ++i) {
    if (TagId(tags_[i]) != TAG_ID_HOA_FILTER) continue;
    DescribeHoaFilter(tags_[i], search);
    search.nextTagIndex = i + 1;
    return true;
  }
  search.nextTagIndex = tagCount_;
  return false;
}

// Returns the first match in file order, or null. Order and rate are tested only on tags whose
// container matches.
const HRTF_TAG* HrtfReadOnlyDescriptor::FindHoaFilter(uint32_t container, uint32_t order,
                                                      float rate) const {
  for (int i = 0; i < tagCount_; ++i) {
    const HRTF_TAG* tag = tags_[i];
    if (TagId(tag) != TAG_ID_HOA_FILTER) continue;
    const uint32_t tagContainer = TagContainerId(tag);
    if (!ContainerMatches(tagContainer, container)) continue;
    if (OrderMatches(Read<uint32_t>(tag, tag_fields::kHoaOrder), order) &&
        RateMatches(Read<float>(tag, tag_fields::kHoaRate), rate)) {
      return tag;
    }
    // Binds a wildcard request to the container of the first HOA tag met, so filters of different
    // containers are not mixed. If container 3 has order 1 and container 4 has order 2, asking for
    // order 2 in any container finds nothing, because the search is bound to 3 by then.
    container = tagContainer;
  }
  return nullptr;
}

// A wildcard container is bound to the first matching tag's container, as in FindHoaFilter, so the
// result describes one container and not the whole set. 0 can mean order 0 or no filter at all.
uint32_t HrtfReadOnlyDescriptor::GetContainerMaxHoaOrder(uint32_t container) const {
  uint32_t highest = 0;
  for (int i = 0; i < tagCount_; ++i) {
    const HRTF_TAG* tag = tags_[i];
    if (TagId(tag) != TAG_ID_HOA_FILTER || !ContainerMatches(TagContainerId(tag), container)) {
      continue;
    }
    const uint32_t order = Read<uint32_t>(tag, tag_fields::kHoaOrder);
    if (order > highest) highest = order;
    container = TagContainerId(tag);
  }
  return highest;
}

// A NaN rate fails the comparison and does not raise the result, so a container whose filters have
// only NaN rates reports 0, as does one without filters.
float HrtfReadOnlyDescriptor::GetContainerMaxHoaSamplingRate(uint32_t container) const {
  float highest = 0;
  for (int i = 0; i < tagCount_; ++i) {
    const HRTF_TAG* tag = tags_[i];
    if (TagId(tag) != TAG_ID_HOA_FILTER || !ContainerMatches(TagContainerId(tag), container)) {
      continue;
    }
    const float rate = Read<float>(tag, tag_fields::kHoaRate);
    if (rate > highest) highest = rate;
    container = TagContainerId(tag);
  }
  return highest;
}

bool HrtfReadOnlyDescriptor::FindBinauralDirectSpeaker(
    BINAURAL_DIRECT_SPEAKER_SEARCH& search) const {
  for (int i = search.nextTagIndex < 0 ? 0 : search.nextTagIndex; i < tagCount_; ++i) {
    const HRTF_TAG* tag = tags_[i];
    if (TagId(tag) != TAG_ID_BINAURAL_DIRECT_SPEAKER) continue;
    search.containerId = TagContainerId(tag);
    search.azimuth = Read<float>(tag, tag_fields::kSpeakerAzimuth);
    search.elevation = Read<float>(tag, tag_fields::kSpeakerElevation);
    search.samplingRate = Read<float>(tag, tag_fields::kSpeakerRate);
    search.length = Read<uint32_t>(tag, tag_fields::kSpeakerLength);
    GetBinauralDirectSpeakerPointers(tag, search.left, search.right);
    search.nextTagIndex = i + 1;
    return true;
  }
  search.nextTagIndex = tagCount_;
  return false;
}

// The id test must stay first: the rate is read at an offset that has this meaning only in a
// speaker tag. Counting, grid building and the exhaustive search share this test, so they agree on
// which speakers belong to a container and rate.
bool HrtfReadOnlyDescriptor::SpeakerMatches(const HRTF_TAG* tag, uint32_t container,
                                            float rate) const {
  return TagId(tag) == TAG_ID_BINAURAL_DIRECT_SPEAKER &&
         ContainerMatches(TagContainerId(tag), container) &&
         RateMatches(Read<float>(tag, tag_fields::kSpeakerRate), rate);
}

int HrtfReadOnlyDescriptor::GetBinauralDirectSpeakerCount(uint32_t container, float rate) const {
  int count = 0;
  for (int i = 0; i < tagCount_; ++i) {
    if (SpeakerMatches(tags_[i], container, rate)) ++count;
  }
  return count;
}

// NaN stands for an unknown container, so test the result with isnan; an ordinary comparison with
// it is false.
float HrtfReadOnlyDescriptor::GetDistance(uint32_t container) const {
  const ContainerEntry* entry = FindContainerEntry(container);
  return entry ? entry->distance : std::nanf("");
}

// Finds the containers whose distances bracket the request, and the request's place between them.
// With containers at 1.0 and 2.0, a request of 1.25 gives weight (1.25 - 1.0) / (2.0 - 1.0) =
// 0.25, so 0 means the lower one and values towards 1 the upper one.
void HrtfReadOnlyDescriptor::FindBestContainerByDistance(float distance, uint32_t& lower,
                                                         uint32_t& upper, float& weight) const {
  lower = upper = kAnyContainer;
  bool haveLower = false, haveUpper = false;
  float lowerDistance = 0, upperDistance = 0;
  for (int i = 0; i < tagCount_; ++i) {
    const HRTF_TAG* tag = tags_[i];
    if (TagId(tag) != TAG_ID_DISTANCE) continue;
    const float d = Read<float>(tag, tag_fields::kDistanceValue);
    // Both tests include equality, so a tag exactly at the requested distance becomes lower and
    // upper at once. The strict comparisons then keep the first such tag on both sides.
    if (d <= distance && (!haveLower || d > lowerDistance)) {
      haveLower = true;
      lowerDistance = d;
      lower = TagContainerId(tag);
    }
    if (d >= distance && (!haveUpper || d < upperDistance)) {
      haveUpper = true;
      upperDistance = d;
      upper = TagContainerId(tag);
    }
  }
  weight = 0;
  // Without a distance tag, or for a NaN request, both ids stay kAnyContainer and the weight stays
  // 0.
  if (!haveLower && !haveUpper) return;
  // Outside the measured range the one container found serves as both ends, so the weight stays 0
  // and nothing is extrapolated.
  if (!haveLower) {
    lower = upper;
    lowerDistance = upperDistance;
  } else if (!haveUpper) {
    upper = lower;
    upperDistance = lowerDistance;
  }
  // Different ids imply different distances here, because an exact hit gives both sides the same
  // tag. The divisor is therefore not zero.
  if (lower != upper) weight = (distance - lowerDistance) / (upperDistance - lowerDistance);
}

void HrtfReadOnlyDescriptor::GetHoaFilterPointer(const HRTF_TAG* tag, const float*& left,
                                                 const float*& right) const {
  const uint64_t leftOffset = Read<uint64_t>(tag, tag_fields::kHoaLeftOffset);
  // Files before version 3 hold one block per filter, so the right ear is null and callers must
  // handle that. From version 3 on, either ear may be null, since an offset of 0 means no block.
  if (FileVersion() < 3) {
    left = reinterpret_cast<const float*>(image_ + leftOffset);
    right = nullptr;
    return;
  }
  const uint64_t rightOffset = Read<uint64_t>(tag, tag_fields::kHoaRightOffset);
  left = leftOffset ? reinterpret_cast<const float*>(image_ + leftOffset) : nullptr;
  right = rightOffset ? reinterpret_cast<const float*>(image_ + rightOffset) : nullptr;
}

// The pointers refer to the image itself, so they are valid only while it stays loaded.
void HrtfReadOnlyDescriptor::GetBinauralDirectSpeakerPointers(const HRTF_TAG* tag,
                                                              const float*& left,
                                                              const float*& right) const {
  left =
      reinterpret_cast<const float*>(image_ + Read<uint64_t>(tag, tag_fields::kSpeakerLeftOffset));
  right =
      reinterpret_cast<const float*>(image_ + Read<uint64_t>(tag, tag_fields::kSpeakerRightOffset));
}

// `tagIndex` is not checked: it must be the position of a speaker tag, so a search result of -1
// has to be filtered out first.
void HrtfReadOnlyDescriptor::GetBinauralDirectSpeakerPointers(int tagIndex, const float*& left,
                                                              const float*& right,
                                                              uint32_t& length) const {
  const HRTF_TAG* tag = tags_[tagIndex];
  GetBinauralDirectSpeakerPointers(tag, left, right);
  length = Read<uint32_t>(tag, tag_fields::kSpeakerLength);
}

// Reads the stored angles without checking the tag's id, so the caller must already know that it
// is a speaker.
void HrtfReadOnlyDescriptor::SpeakerDirection(const HRTF_TAG* tag, float& azimuth,
                                              float& elevation) {
  azimuth = Read<float>(tag, tag_fields::kSpeakerAzimuth);
  elevation = Read<float>(tag, tag_fields::kSpeakerElevation);
}

}  // namespace tessaro::hrtf
