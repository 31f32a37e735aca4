/*
 * Keeps several float channels in step through one shared read and one shared write position. The
 * block moves at the end only use those positions; Put and Get advance them once, after the last
 * channel is copied, so that each channel starts at the same frame. Equal positions mean empty,
 * which is why writing leaves the reserve free.
 */
#include "MyRingBuffers.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Yields null instead of throwing when memory runs out; the trailing parentheses zero the samples.
std::unique_ptr<float[]> zeroedBuffer(uint32_t frames, const std::nothrow_t& tag) {
  return std::unique_ptr<float[]>(new (tag) float[frames]());
}

}  // namespace

// The parameter hides the member, so the allocations go through this->size to get the raised
// value. Unlike SetNumChannels, a failed allocation here throws.
MyRingBuffers::MyRingBuffers(uint32_t size, bool extra) : size(std::max(size, minimumSize)) {
  buffers[0].reset(new float[this->size]());
  channels = 1;
  if (extra) extraBuffer.reset(new float[this->size]());
}

bool MyRingBuffers::SetNumChannels(uint32_t k) {
  k = std::min(k, maxChannels);
  if (k == channels) return true;
  // Everything that can fail happens before the ring changes.
  std::array<std::unique_ptr<float[]>, maxChannels> added;
  // New buffers wait in a local array, so an early return frees those already made and leaves the
  // ring untouched. Going from 2 to 4 channels, a failure at index 3 also releases index 2.
  for (uint32_t c = channels; c < k; ++c) {
    added[c] = zeroedBuffer(size, std::nothrow);
    if (added[c] == nullptr) return false;
  }
  for (uint32_t c = k; c < channels; ++c) buffers[c].reset();
  for (uint32_t c = channels; c < k; ++c) buffers[c] = std::move(added[c]);
  // The count must change before zeroAll, which clears as many buffers as it says.
  channels = k;
  readPos = 0;
  writePos = 0;
  zeroAll();
  return true;
}

void MyRingBuffers::Reset(uint32_t read, uint32_t write) {
  readPos = read % size;
  writePos = write % size;
  // With size 64, read 10 and write 8 would hold 62 frames; the read position becomes 12 and the
  // length 60.
  if (Len() > size - reserve) readPos = advance(writePos, reserve);
  zeroAll();
}

uint32_t MyRingBuffers::Len() const noexcept {
  // Adding size first keeps the unsigned difference from going below zero: size 64, write 5 and
  // read 60 give 9.
  return static_cast<uint32_t>((uint64_t{size} + writePos - readPos) % size);
}

int32_t MyRingBuffers::AvailForPut() const noexcept {
  return static_cast<int32_t>(size - Len() - reserve);
}

// An n above the current length moves the read position backwards, so frames already read can be
// read again.
void MyRingBuffers::ForceLenght(uint32_t n) noexcept {
  n = std::min(n, size - reserve);
  readPos = static_cast<uint32_t>((uint64_t{size} + writePos - n) % size);
}

uint32_t MyRingBuffers::Put(const float* const* sources, uint32_t sourceCount, uint32_t n,
                            bool force) {
  const uint32_t held = Len();
  // When n is too large, the front of the sources is taken and the tail left out. A forced put
  // ignores what is held: with size 64, 50 held and n 20, all 20 go in, and the read position then
  // moves so that 60 remain, dropping the 10 oldest.
  const uint32_t frames = std::min(n, force ? size - reserve : size - reserve - held);
  const uint32_t filled = std::min(channels, sourceCount);
  for (uint32_t c = 0; c < filled; ++c) {
    if (sources[c] != nullptr) copyIn(buffers[c].get(), sources[c], frames);
  }
  if (extraBuffer != nullptr && sourceCount > channels && sources[channels] != nullptr) {
    copyIn(extraBuffer.get(), sources[channels], frames);
  }
  // Moves even for channels that were skipped, so a later read of those returns whatever their
  // buffers held there.
  writePos = advance(writePos, frames);
  // A forced put may pass the read position; the oldest frames give way so that the ring
  // still holds at most size - 4 frames instead of wrapping round to look nearly empty.
  if (held + frames > size - reserve) readPos = advance(writePos, reserve);
  return frames;
}

uint32_t MyRingBuffers::Put(float value, uint32_t n) {
  const uint32_t frames = std::min(n, size - reserve - Len());
  for (uint32_t c = 0; c < channels; ++c) fillIn(buffers[c].get(), value, frames);
  if (extraBuffer != nullptr) fillIn(extraBuffer.get(), -1.0f, frames);
  writePos = advance(writePos, frames);
  return frames;
}

uint32_t MyRingBuffers::Get(float* const* destinations, uint32_t destinationCount, uint32_t n,
                            bool latest) {
  const uint32_t frames = std::min(n, Len());
  // Has to come before the copies, which start at the read position. With 50 held and n 20, 30
  // frames are dropped and the ring ends up empty.
  if (latest) Discard(Len() - frames);
  const uint32_t read = std::min(channels, destinationCount);
  for (uint32_t c = 0; c < read; ++c) {
    if (destinations[c] != nullptr) copyOut(buffers[c].get(), destinations[c], frames);
  }
  if (extraBuffer != nullptr && destinationCount > channels && destinations[channels] != nullptr) {
    copyOut(extraBuffer.get(), destinations[channels], frames);
  }
  readPos = advance(readPos, frames);
  return frames;
}

float MyRingBuffers::GetAt(uint32_t k) const noexcept {
  // After SetNumChannels(0) there is no first buffer to read, hence the check on channels. The
  // read position plays no part, so samples already consumed are still visible.
  if (k < 1 || k > size || channels == 0) return 0.0f;
  return buffers[0][(uint64_t{size} + writePos - k) % size];
}

uint32_t MyRingBuffers::Discard(uint32_t n) noexcept {
  const uint32_t frames = std::min(n, Len());
  readPos = advance(readPos, frames);
  return frames;
}

void MyRingBuffers::zeroAll() noexcept {
  for (uint32_t c = 0; c < channels; ++c) InitBlock(0.0f, buffers[c].get(), size);
  if (extraBuffer != nullptr) InitBlock(0.0f, extraBuffer.get(), size);
}

// The three block moves below touch at most two pieces: up to the end of the buffer, then
// from its start.
void MyRingBuffers::copyIn(float* ring, const float* source, uint32_t frames) noexcept {
  // With size 64, write position 60 and 10 frames, 4 go to the end and 6 to the start. The callers
  // limit frames to size - 4, so the second piece never reaches the first.
  const uint32_t first = std::min(frames, size - writePos);
  std::memcpy(ring + writePos, source, first * sizeof(float));
  std::memcpy(ring, source + first, (frames - first) * sizeof(float));
}

void MyRingBuffers::fillIn(float* ring, float value, uint32_t frames) noexcept {
  const uint32_t first = std::min(frames, size - writePos);
  InitBlock(value, ring + writePos, first);
  InitBlock(value, ring, frames - first);
}

void MyRingBuffers::copyOut(const float* ring, float* destination, uint32_t frames) const noexcept {
  const uint32_t first = std::min(frames, size - readPos);
  std::memcpy(destination, ring + readPos, first * sizeof(float));
  std::memcpy(destination + first, ring, (frames - first) * sizeof(float));
}

uint32_t MyRingBuffers::advance(uint32_t position, uint32_t frames) const noexcept {
  // The sum is made in 64 bits so that it cannot overflow before the modulo.
  return static_cast<uint32_t>((uint64_t{position} + frames) % size);
}

void AddSamples(const float* source, float* destination, uint32_t n) noexcept {
  for (uint32_t i = 0; i < n; ++i) destination[i] += source[i];
}

void CopySamples(const float* source, float* destination, uint32_t n) noexcept {
  std::memmove(destination, source, n * sizeof(float));
}

void InitBlock(float value, float* destination, uint32_t n) noexcept {
  std::fill(destination, destination + n, value);
}
