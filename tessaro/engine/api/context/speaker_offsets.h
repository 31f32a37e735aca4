// Default speaker offsets of the speaker layouts 0 to 8, shared by listeners and beds: metres
// from the listener in the top interface's frame (x right, y up, z backwards).
#ifndef TESSARO_ENGINE_API_CONTEXT_SPEAKER_OFFSETS_H_
#define TESSARO_ENGINE_API_CONTEXT_SPEAKER_OFFSETS_H_

#include <cstdint>

// The renderer's ambisonic streams stop at order 12; no layout has more channels.
constexpr uint32_t kMaxAmbisonicChannels = 13 * 13;

// True for layouts 0 to 8.
bool IsSpeakerLayout(uint32_t layout);
// True when a speaker layout can carry that many channels: layout 0 any count, layouts 1 to 8
// exactly their speaker count.
bool SpeakerLayoutFits(uint32_t layout, uint32_t channels);
// A new table of channels x 3 floats for a layout that fits (hx_malloc, freed with hx_free).
float* CreateSpeakerOffsets(uint32_t layout, uint32_t channels);

#endif  // TESSARO_ENGINE_API_CONTEXT_SPEAKER_OFFSETS_H_
