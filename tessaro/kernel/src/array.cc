#include "hx_array.h"
#include "hx_memory.h"

namespace {

bool points_into(const _HXArray* array, const void* element) {
  const auto* byte = static_cast<const unsigned char*>(element);
  return array->begin != nullptr && byte >= array->begin && byte < array->end;
}

// Moves the buffer to exactly capacity elements; the size is kept.
void reallocate(_HXArray* array, size_t capacity) {
  const size_t used = static_cast<size_t>(array->end - array->begin);
  auto* buffer =
      static_cast<unsigned char*>(hx_realloc(array->begin, capacity * array->element_size));
  array->begin = buffer;
  array->end = buffer + used;
  array->capacity_end = buffer + capacity * array->element_size;
}

}  // namespace

_HXArray* hx_array_create(size_t element_size) {
  auto* array = static_cast<_HXArray*>(hx_malloc(sizeof(_HXArray)));
  array->element_size = element_size;
  array->begin = nullptr;
  array->end = nullptr;
  array->capacity_end = nullptr;
  return array;
}

_HXArray* hx_array_copy(const _HXArray* array) {
  _HXArray* copy = hx_array_create(array->element_size);
  const size_t used = static_cast<size_t>(array->end - array->begin);
  if (used > 0) {
    copy->begin = static_cast<unsigned char*>(hx_malloc(used));
    hx_memcpy(copy->begin, array->begin, used);
    copy->end = copy->begin + used;
    copy->capacity_end = copy->end;
  }
  return copy;
}

void hx_array_destroy(_HXArray* array) {
  if (array == nullptr) return;
  hx_free(array->begin);
  hx_free(array);
}

void hx_array_clear(_HXArray* array) {
  hx_free(array->begin);
  array->begin = nullptr;
  array->end = nullptr;
  array->capacity_end = nullptr;
}

size_t hx_array_size(const _HXArray* array) {
  if (array->element_size == 0) return 0;
  return static_cast<size_t>(array->end - array->begin) / array->element_size;
}

size_t hx_array_capacity(const _HXArray* array) {
  if (array->element_size == 0) return 0;
  return static_cast<size_t>(array->capacity_end - array->begin) / array->element_size;
}

void hx_array_reserve(_HXArray* array, size_t n) {
  if (hx_array_capacity(array) < n) reallocate(array, n);
}

void* hx_array_at(const _HXArray* array, size_t index) {
  return array->begin + index * array->element_size;
}

void* hx_array_back(const _HXArray* array) { return array->end - array->element_size; }

void hx_array_push_back(_HXArray* array, const void* element) {
  if (array->end == array->capacity_end) {
    // The element may live in the buffer that is about to move: follow it by its offset.
    const bool inside = points_into(array, element);
    const size_t offset =
        inside ? static_cast<size_t>(static_cast<const unsigned char*>(element) - array->begin) : 0;
    reallocate(array, hx_array_size(array) + 1);
    if (inside) element = array->begin + offset;
  }
  hx_memcpy(array->end, element, array->element_size);
  array->end += array->element_size;
}

void hx_array_pop_back(_HXArray* array) { array->end -= array->element_size; }

void hx_array_insert(_HXArray* array, size_t index, const void* element) {
  const size_t size = array->element_size;
  unsigned char* position = array->begin + index * size;
  if (array->end < array->capacity_end) {
    // An element of the array at or behind the gap moves along with the others.
    const auto* source = static_cast<const unsigned char*>(element);
    if (points_into(array, element) && source >= position) source += size;
    hx_memmove(position + size, position, static_cast<size_t>(array->end - position));
    hx_memcpy(position, source, size);
    array->end += size;
    return;
  }
  // Full: the old buffer stays alive until the new element has been copied out of it.
  const size_t count = hx_array_size(array);
  auto* buffer = static_cast<unsigned char*>(hx_malloc((count + 1) * size));
  const size_t front = index * size;
  if (count > 0) {
    hx_memcpy(buffer, array->begin, front);
    hx_memcpy(buffer + front + size, position, static_cast<size_t>(array->end - position));
  }
  hx_memcpy(buffer + front, element, size);
  hx_free(array->begin);
  array->begin = buffer;
  array->end = buffer + (count + 1) * size;
  array->capacity_end = array->end;
}

void hx_array_erase(_HXArray* array, size_t index) {
  const size_t size = array->element_size;
  unsigned char* position = array->begin + index * size;
  hx_memmove(position, position + size, static_cast<size_t>(array->end - position) - size);
  array->end -= size;
}
