#pragma once

#include <array>
#include <cstdint>
#include <memory>

// A ring of float samples: up to 65 channels that share one read and one write position, plus
// an optional extra side channel that moves with them. A put never fills the last 4 frames
// (`reserve`), so a full ring never reads as empty: Len() is at most size - 4.
//
// Channel pointers are passed as an array with its length; channels at or beyond that length,
// and null entries, are skipped (their samples stay as they were). The extra channel, when the
// ring has one, takes the entry at index GetNumChannels().
//
// Threads: no locking. Only SetNumChannels allocates (and frees); Put, Get and the queries never
// do. A caller that uses the ring from two threads keeps SetNumChannels and Reset apart from
// every other call itself (the renderer bridge does so under its rebuild lock).
class MyRingBuffers {
 public:
  static constexpr uint32_t maxChannels = 65;
  static constexpr uint32_t reserve = 4;
  static constexpr uint32_t minimumSize = 64;

  // `size` frames per channel (below 65 it becomes 64), one channel, positions 0, all zero.
  MyRingBuffers(uint32_t size, bool extra);
  MyRingBuffers(const MyRingBuffers&) = delete;
  MyRingBuffers& operator=(const MyRingBuffers&) = delete;

  // Nothing when k (capped at 65) is the current count. Otherwise buffers are made for new
  // channels and freed for dropped ones, both positions become 0 and every buffer is zeroed:
  // the ring is empty. False when memory runs out; the ring is then exactly as it was.
  bool SetNumChannels(uint32_t k);
  uint32_t GetNumChannels() const noexcept { return channels; }
  uint32_t GetSize() const noexcept { return size; }
  bool HasExtraChannel() const noexcept { return extraBuffer != nullptr; }

  // Sets both positions (modulo size) and zeroes every buffer. When that would hold more than
  // size - 4 frames, the read position moves up to keep the reserve.
  void Reset(uint32_t read, uint32_t write);

  // Frames held.
  uint32_t Len() const noexcept;
  uint32_t AvailForGet() const noexcept { return Len(); }
  // Frames a put takes: size - Len - 4.
  int32_t AvailForPut() const noexcept;
  // Moves the read position so that Len becomes n (at most size - 4).
  void ForceLenght(uint32_t n) noexcept;

  // Writes min(n, AvailForPut()) frames of each channel from sources (sourceCount entries);
  // returns the frames written. With `force`, min(n, size - 4) frames are written and the
  // oldest unread frames are dropped to make room.
  uint32_t Put(const float* const* sources, uint32_t sourceCount, uint32_t n, bool force);
  // Writes min(n, AvailForPut()) frames of `value` to every channel (the extra channel gets
  // -1); returns the frames written.
  uint32_t Put(float value, uint32_t n);
  // Reads min(n, Len()) frames into destinations (destinationCount entries) and returns that
  // count; destination samples beyond it are left alone. With `latest`, the newest of the held
  // frames are read and the older ones dropped.
  uint32_t Get(float* const* destinations, uint32_t destinationCount, uint32_t n, bool latest);
  // The sample of channel 0 k frames back from the write position (k = 1 is the last written);
  // 0 for k outside 1..size or a ring without channels.
  float GetAt(uint32_t k) const noexcept;
  // Drops min(n, Len()) frames; returns that count.
  uint32_t Discard(uint32_t n) noexcept;

 private:
  void zeroAll() noexcept;
  void copyIn(float* ring, const float* source, uint32_t frames) noexcept;
  void fillIn(float* ring, float value, uint32_t frames) noexcept;
  void copyOut(const float* ring, float* destination, uint32_t frames) const noexcept;
  uint32_t advance(uint32_t position, uint32_t frames) const noexcept;

  uint32_t readPos = 0;
  uint32_t writePos = 0;
  uint32_t size;
  uint32_t channels = 0;
  std::array<std::unique_ptr<float[]>, maxChannels> buffers;
  std::unique_ptr<float[]> extraBuffer;
};

// destination[i] += source[i] for i below n.
void AddSamples(const float* source, float* destination, uint32_t n) noexcept;
// Copies n samples; the two areas may overlap.
void CopySamples(const float* source, float* destination, uint32_t n) noexcept;
// Sets n samples to value.
void InitBlock(float value, float* destination, uint32_t n) noexcept;
