// A set of 32-bit values with open addressing, for the reader's distinctness checks: they must
// stay linear in the number of tags, because images come from outside. Private to the reader.
#ifndef TESSARO_ENGINE_HRTF_HRTF_U32_SET_H
#define TESSARO_ENGINE_HRTF_HRTF_U32_SET_H

#include <cstdint>

namespace tessaro::hrtf {

class U32Set {
 public:
  U32Set() = default;
  ~U32Set();
  U32Set(const U32Set&) = delete;
  U32Set& operator=(const U32Set&) = delete;

  // Adds the value; `added` tells whether it was new. False when memory runs out.
  bool Insert(uint32_t value, bool& added);
  void Clear();

 private:
  bool Grow();

  uint32_t* slots_ = nullptr;
  bool* used_ = nullptr;
  uint32_t capacity_ = 0;  // a power of two, or 0
  uint32_t count_ = 0;
};

}  // namespace tessaro::hrtf

#endif
