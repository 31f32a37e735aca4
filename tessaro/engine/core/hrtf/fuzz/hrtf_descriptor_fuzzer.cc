// Feeds arbitrary bytes to the reader as an image of exactly their length; images that load are
// then searched, indexed and their filter pointers touched, so that a look-up pointing outside the
// image shows up under AddressSanitizer.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "hrtf/hrtf_descriptor.h"
#include "hrtf/hrtf_descriptor_indexer.h"

namespace {

volatile float g_sink;

void Touch(const float* samples, uint32_t count) {
  if (samples && count > 0) g_sink = samples[0] + samples[count - 1];
}

void Exercise(const hrtf::HrtfReadOnlyDescriptor& descriptor) {
  hrtf::HOA_FILTER_SEARCH hoa{};
  while (descriptor.FindHoaFilter(hoa)) {
    const uint32_t channels = (hoa.order + 1) * (hoa.order + 1);
    const uint32_t stride = descriptor.HoaFilterChannelStride(descriptor.Tag(hoa.nextTagIndex - 1));
    if (hoa.length > 0) {
      if (hoa.left) Touch(hoa.left + (channels - 1) * stride, hoa.length);
      if (hoa.right) Touch(hoa.right + (channels - 1) * stride, hoa.length);
    }
  }
  hrtf::BINAURAL_DIRECT_SPEAKER_SEARCH speaker{};
  while (descriptor.FindBinauralDirectSpeaker(speaker)) {
    Touch(speaker.left, speaker.length);
    Touch(speaker.right, speaker.length);
  }
  hrtf::METADATA_SEARCH metadata{};
  while (descriptor.FindMetadata(metadata)) {
    if (metadata.keyLength > 0) g_sink = metadata.key[metadata.keyLength - 1];
    if (metadata.valueLength > 0) g_sink = metadata.value[metadata.valueLength - 1];
  }
  uint32_t lower = 0, upper = 0;
  float weight = 0;
  descriptor.FindBestContainerByDistance(1.0f, lower, upper, weight);
  descriptor.TagAreaChecksum();
  descriptor.GetContainerMaxHoaOrder(0xFFFFFFFFu);

  hrtf::HrtfDescriptorIndexer* indexer = nullptr;
  if (hrtf::HrtfDescriptorIndexer::Create(indexer, &descriptor) == 0) {
    const float any = hrtf::HrtfReadOnlyDescriptor::ALL_SAMPLING_RATES;
    if (indexer->SelectHoaFilter(0xFFFFFFFFu, 0xFFFFFFFFu, any) == 0) {
      for (int c = 0; c < indexer->SelectedChannelCount(); ++c) {
        Touch(indexer->LeftHoaFilters()[c], indexer->SelectedFilterLength());
        Touch(indexer->RightHoaFilters()[c], indexer->SelectedFilterLength());
      }
    }
    const float directions[][2] = {{0.0f, 0.0f}, {3.1f, -1.0f}, {-3.14f, 1.5f}, {1e9f, -1e9f}};
    for (const auto& d : directions) {
      if (indexer->SelectBinauralDirectSpeaker(0xFFFFFFFFu, 0xFFFFFFFFu, d[0], d[1], any) == 0) {
        Touch(indexer->SpeakerALeft(), indexer->DirectFilterLength());
        Touch(indexer->SpeakerBRight(), indexer->SpeakerBLength());
      }
    }
  }
  hrtf::HrtfDescriptorIndexer::Destroy(indexer);
}

void LoadAndExercise(const uint8_t* image, size_t size) {
  hrtf::HrtfReadOnlyDescriptor* descriptor = nullptr;
  if (hrtf::HrtfReadOnlyDescriptor::Create(descriptor) != 0) return;
  if (descriptor->Load(image, size) == 0) Exercise(*descriptor);
  hrtf::HrtfReadOnlyDescriptor::Destroy(descriptor);
}

// Makes the whole-file XOR of the image 0xFFFFFFFF again, as a producer would.
void FixChecksum(uint8_t* image, size_t size) {
  uint32_t folded = 0;
  std::memset(image + 12, 0, 4);
  for (size_t i = 0; i + 4 <= size; i += 4) {
    uint32_t word;
    std::memcpy(&word, image + i, 4);
    folded ^= word;
  }
  folded ^= 0xFFFFFFFFu;
  std::memcpy(image + 12, &folded, 4);
}

}  // namespace

// Each input is tried as it is and, since nearly every mutation breaks the whole-file checksum,
// once more with the checksum word repaired, so that the tag readers see the mutations too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A private copy of exactly `size` bytes: any read past it is caught.
  uint8_t* image = static_cast<uint8_t*>(std::malloc(size ? size : 1));
  if (!image) return 0;
  if (size) std::memcpy(image, data, size);
  LoadAndExercise(image, size);
  if (size >= 16) {
    FixChecksum(image, size);
    LoadAndExercise(image, size);
  }
  std::free(image);
  return 0;
}
