// The records behind the top interface's opaque handles. The top layer keeps the state; the
// binding layer keeps the renderer objects made for it in the same records.
#ifndef TESSARO_ENGINE_API_CONTEXT_CONTEXT_RECORDS_H_
#define TESSARO_ENGINE_API_CONTEXT_CONTEXT_RECORDS_H_

#include <cstddef>
#include <cstdint>

#include "hx_list.h"
#include "tessaro_converter.h"
#include "tessaro_format.h"
#include "tessaro_low.h"

struct tessaro_listener;
struct tessaro_room;

struct tessaro_context {
  uint32_t sample_rate;  // Hz
  size_t buffer_size;    // frames per process call
  uint16_t hoa_order;
  tessaro_listener* listener;  // not owned
  tessaro_room* room;          // not owned
  _HXList* beds;               // tessaro_bed*, not owned
  _HXList* sources;            // tessaro_source*, not owned
};

struct tessaro_hrtf {
  uint8_t* data;  // the file image, owned
  size_t length;
  MOX_Hrtf* descriptor;  // reads data in place; null when data is not a valid set
  _HXList* listeners;    // tessaro_listener* whose hrtf or renderer_hrtf it is, not owned
};

struct tessaro_listener {
  tessaro_context* context;  // first field; null once the context is destroyed
  uint32_t channels;
  uint32_t layout;
  tessaro_hrtf* hrtf;  // not owned
  // The handle whose bytes the renderer reads: hrtf, or the previous handle while the renderer
  // refuses an invalid one. Not owned.
  tessaro_hrtf* renderer_hrtf;
  float* speaker_offsets;  // channels x (x, y, z), owned; null for ambisonic layouts
  bool enabled;
  float output_gain;
  float position[3];
  float orientation[4];  // x, y, z, w
  size_t read_position;  // frames
  MOX_Mixer* renderer;   // null until the listener has a valid set
};

struct tessaro_source {
  tessaro_context* context;  // first field
  bool enabled;
  float input_gain;
  float position[3];
  float orientation[4];
  int32_t distance_rolloff_type;
  float rolloff_min_distance;  // metres
  float rolloff_max_distance;  // metres
  int16_t priority;
  size_t write_position;  // frames
  MOX_Source* renderer_source;
};

struct tessaro_bed_element {
  tessaro_converter* converter;
  MOX_Source* source;
};

struct tessaro_bed {
  tessaro_context* context;  // first field
  uint32_t channels;
  uint32_t layout;
  float* speaker_offsets;  // channels x (x, y, z), owned; null for ambisonic layouts
  bool enabled;
  float input_gain;
  size_t write_position;  // frames
  tessaro_format element_format;
  uint32_t element_count;  // 0 while unbound
  tessaro_bed_element elements[8];
};

struct tessaro_room {
  tessaro_context* context;  // first field
  bool enabled;
  int32_t preset;
  float position[3];
  float size[3];  // extent along x, y, z
  float reflection_factor;
  float reverb_mix;
  _MOX_CustomReverb* reverb;  // installed in the renderer while bound and enabled
};

#endif  // TESSARO_ENGINE_API_CONTEXT_CONTEXT_RECORDS_H_
