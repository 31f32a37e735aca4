#pragma once

#include <cstdint>

#include "SpeakerSets.h"

// A virtual source for the panning algorithms, placed like a speaker (0..1 on each axis).
struct sourcePoint {
  float x;
  float y;
  float z;
  char unused[4];
  int32_t flag;  // 0: the source sounds
};

// A spatialisation algorithm: one gain per speaker of a layout for a virtual source. The
// binaural product renders through its engine instead; this is offered to other products.
// Not thread-safe; the gain queries do not allocate.
class SpatAlgo {
 public:
  virtual ~SpatAlgo() = default;

  // The number of speakers the gain queries read and write, at most 64.
  virtual void setNumSpeakers(int n);
  // One gain per speaker into `gains` (numSpeakers entries); `speakers` holds numSpeakers
  // records. spread and focus run from 0 to 1.
  virtual void getSpeakersAmplitude(float* gains, const speakerPoint* speakers,
                                    const sourcePoint& source, float spread, float focus) = 0;
  virtual float getSpeakerAmplitude(int i, const speakerPoint* speakers, const sourcePoint& source,
                                    float spread) = 0;
  virtual void set3DMode(bool on) { is3D = on; }

  int getNumSpeakers() const { return numSpeakers; }
  bool isIn3DMode() const { return is3D; }

 protected:
  int32_t numSpeakers = 0;
  bool is3D = false;
};
