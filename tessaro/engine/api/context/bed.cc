/*
 * Keeps the bed records behind the C interface and passes their changes on to the renderer
 * binding. A bed is listed in its context, which lets the binding give it renderer sources later
 * if no renderer exists yet. Setters store the new value first and call the mox_ function
 * afterwards, because the binding reads the record. Writes share write_position: each one is cut
 * to the frames left in the cycle and moves the position on, until a reset or the context's
 * processing returns it to 0.
 */
#include "binding_common.h"
#include "change_detection.h"
#include "context_records.h"
#include "hx_memory.h"
#include "speaker_offsets.h"
#include "tessaro_bed.h"
#include "tessaro_binding.h"

namespace {

// For counts up to kMaxAmbisonicChannels, so the root's square cannot wrap.
bool IsSquare(uint32_t channels) {
  // Finds the largest root whose square does not exceed the count: 16 gives 4 and passes, 10 gives
  // 3 and fails because 9 is not 10.
  uint32_t root = 0;
  while ((root + 1) * (root + 1) <= channels) ++root;
  return root * root == channels;
}

// Beds the element slots and the converter's tables can carry. Anything else would overrun the
// eight element slots, the offset tables, an ambisonic source's frame or the FuMa table; an
// ambisonic bed above order 12 could never get a renderer source, only converters sized by its
// channel count.
bool BedShapeIsSupported(uint32_t channels, uint32_t layout) {
  // Zero has to be refused here, since IsSquare would accept it as 0 * 0.
  if (channels == 0 || layout >= TESSARO_LAYOUT_COUNT) return false;
  if (IsSpeakerLayout(layout)) {
    return channels <= TESSARO_BED_MAX_SPEAKERS && SpeakerLayoutFits(layout, channels);
  }
  if (channels > kMaxAmbisonicChannels) return false;
  if (layout == TESSARO_LAYOUT_FUMA && channels > 16) return false;
  return IsSquare(channels);
}

// With a 512-frame cycle and 200 frames written, 312 are free.
size_t FramesFree(const tessaro_bed* bed) {
  return CycleFramesFrom(bed->context, bed->write_position);
}

}  // namespace

extern "C" {

// Returns null for a null context, an unsupported shape or a failed allocation, after releasing
// whatever was already allocated.
tessaro_bed* tessaro_bed_create(tessaro_context* context, uint32_t channels, uint32_t layout) {
  if (context == nullptr || !BedShapeIsSupported(channels, layout)) return nullptr;
  tessaro_bed* bed = static_cast<tessaro_bed*>(hx_malloc(sizeof(tessaro_bed)));
  if (bed == nullptr) return nullptr;
  // Null element pointers and null speaker offsets are meaningful states: an ambisonic bed keeps
  // null offsets, and the offset functions test for that.
  hx_memset(bed, 0, sizeof(tessaro_bed));
  if (IsSpeakerLayout(layout)) {
    bed->speaker_offsets = CreateSpeakerOffsets(layout, channels);
    if (bed->speaker_offsets == nullptr) {
      hx_free(bed);
      return nullptr;
    }
  }
  bed->context = context;
  bed->channels = channels;
  bed->layout = layout;
  bed->enabled = true;
  bed->input_gain = 1.0f;
  bed->write_position = 0;
  bed->element_count = 0;
  // Listing comes before the renderer step, so a failure here has only memory to undo.
  if (hx_list_push_back(context->beds, bed) == nullptr) {
    hx_free(bed->speaker_offsets);
    hx_free(bed);
    return nullptr;
  }
  // Does nothing without a renderer; mox_listener_create calls it again for each listed bed once
  // there is one.
  mox_bed_create(bed);
  return bed;
}

void tessaro_bed_destroy(tessaro_bed* bed) {
  if (bed == nullptr) return;
  // Must come first, as it reads the elements and the context from the record freed below.
  mox_bed_destroy(bed);
  if (bed->context != nullptr) {
    _HXListNode* node = hx_list_find(bed->context->beds, bed);
    if (node != nullptr) hx_list_erase(bed->context->beds, node);
  }
  hx_free(bed->speaker_offsets);
  hx_free(bed);
}

tessaro_context* tessaro_bed_context(const tessaro_bed* bed) { return bed->context; }

bool tessaro_bed_enabled(const tessaro_bed* bed) { return bed->enabled; }

void tessaro_bed_set_enabled(tessaro_bed* bed, bool enabled) {
  if (bed->enabled == enabled) return;
  bed->enabled = enabled;
  mox_bed_update_enabled(bed);
}

void tessaro_bed_speaker_offset(const tessaro_bed* bed, uint32_t index, float* x, float* y,
                                float* z) {
  // Offsets lie three floats per channel, so index 2 reads floats 6, 7 and 8. A bed without
  // offsets or an index out of range yields zeros.
  const bool present = bed->speaker_offsets != nullptr && index < bed->channels;
  *x = present ? bed->speaker_offsets[3 * index] : 0.0f;
  *y = present ? bed->speaker_offsets[3 * index + 1] : 0.0f;
  *z = present ? bed->speaker_offsets[3 * index + 2] : 0.0f;
}

void tessaro_bed_set_speaker_offset(tessaro_bed* bed, uint32_t index, float x, float y, float z) {
  if (bed->speaker_offsets == nullptr || index >= bed->channels) return;
  const float offset[3] = {x, y, z};
  if (!StoreIfChanged(&bed->speaker_offsets[3 * index], offset, 3)) return;
  mox_bed_update_position(bed);
}

float tessaro_bed_input_gain(const tessaro_bed* bed) { return bed->input_gain; }

void tessaro_bed_set_input_gain(tessaro_bed* bed, float gain) {
  if (!StoreIfChanged(&bed->input_gain, &gain, 1)) return;
  mox_bed_update_input_gain(bed);
}

tessaro_format* tessaro_bed_buffer_format(tessaro_format* format, const tessaro_bed* bed) {
  format->sample_rate = bed->context != nullptr ? bed->context->sample_rate : 0;
  format->sample_type = TESSARO_SAMPLE_F32;
  format->endianness = TESSARO_LITTLE_ENDIAN;
  format->reserved = 0;
  format->channels = bed->channels;
  format->layout = bed->layout;
  return format;
}

size_t tessaro_bed_buffer_space(const tessaro_bed* bed) { return FramesFree(bed); }

void tessaro_bed_buffer_write(tessaro_bed* bed, const float* samples, size_t frames) {
  const size_t space = FramesFree(bed);
  // Surplus frames are dropped: at position 500 of 512, a write of 100 frames stores 12.
  if (frames > space) frames = space;
  if (frames == 0) return;
  mox_bed_buffer_write(bed, samples, frames);
  // Moves only after the binding call, which uses the old position as its target, and moves even
  // when there is no renderer.
  bed->write_position += frames;
}

void tessaro_bed_buffer_write_silence(tessaro_bed* bed, size_t frames) {
  const size_t space = FramesFree(bed);
  if (frames > space) frames = space;
  if (frames == 0) return;
  mox_bed_buffer_write_silence(bed, frames);
  bed->write_position += frames;
}

void tessaro_bed_buffer_reset(tessaro_bed* bed) { bed->write_position = 0; }

}  // extern "C"
