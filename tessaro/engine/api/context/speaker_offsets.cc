/*
 * Maps a layout number to the default places of its speakers and copies them into a table the
 * caller owns. The checks go first: CreateSpeakerOffsets indexes the layout table without testing
 * its arguments.
 */
#include "speaker_offsets.h"

#include "hx_memory.h"

namespace {

struct Offset {
  float x, y, z;
};

// Half the square root of 3. With 0.5 it puts the front pair 30 degrees either side of straight
// ahead, one metre away.
constexpr float kCos30 = 0.8660254f;
// The rear and side entries carry the float just above 0.5.
constexpr float kRearHalf = 0.50000006f;

constexpr Offset kFrontLeft = {-0.5f, 0.0f, -kCos30};
constexpr Offset kFrontRight = {0.5f, 0.0f, -kCos30};
constexpr Offset kCentre = {0.0f, 0.0f, -1.0f};
constexpr Offset kLfe = {0.0f, -1.0f, -1.0f};
constexpr Offset kBackLeft = {-kRearHalf, 0.0f, kCos30};
constexpr Offset kBackRight = {kRearHalf, 0.0f, kCos30};
constexpr Offset kSideLeft = {-kCos30, 0.0f, kRearHalf};
constexpr Offset kSideRight = {kCos30, 0.0f, kRearHalf};

struct LayoutSpeakers {
  uint32_t count;
  Offset speakers[8];
};

// Indexed by layout number; the order within a row is the channel order.
const LayoutSpeakers kLayouts[9] = {
    {0, {}},
    {1, {kCentre}},
    {2, {kFrontLeft, kFrontRight}},
    {3, {kFrontLeft, kFrontRight, kLfe}},
    {4, {kFrontLeft, kFrontRight, kBackLeft, kBackRight}},
    {5, {kFrontLeft, kFrontRight, kCentre, kBackLeft, kBackRight}},
    {6, {kFrontLeft, kFrontRight, kCentre, kLfe, kBackLeft, kBackRight}},
    {7, {kFrontLeft, kFrontRight, kCentre, kBackLeft, kBackRight, kSideLeft, kSideRight}},
    {8, {kFrontLeft, kFrontRight, kCentre, kLfe, kBackLeft, kBackRight, kSideLeft, kSideRight}},
};

}  // namespace

bool IsSpeakerLayout(uint32_t layout) { return layout <= 8; }

bool SpeakerLayoutFits(uint32_t layout, uint32_t channels) {
  if (!IsSpeakerLayout(layout)) return false;
  return layout == 0 || kLayouts[layout].count == channels;
}

float* CreateSpeakerOffsets(uint32_t layout, uint32_t channels) {
  // Room for at least one speaker, so that zero channels do not ask for zero bytes, where a null
  // result could look like a failure.
  float* table = static_cast<float*>(hx_malloc(sizeof(float) * 3 * (channels ? channels : 1)));
  if (table == nullptr) return nullptr;
  for (uint32_t i = 0; i < channels; ++i) {
    // Layout 0 has no places of its own, so each channel starts at the listener.
    const Offset offset = layout == 0 ? Offset{0.0f, 0.0f, 0.0f} : kLayouts[layout].speakers[i];
    table[3 * i] = offset.x;
    table[3 * i + 1] = offset.y;
    table[3 * i + 2] = offset.z;
  }
  return table;
}
