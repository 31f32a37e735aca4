/* Growable array of fixed-size elements, copied in and out by value.
 *
 * A heap record from hx_array_create, freed by hx_array_destroy; the array owns its element
 * buffer but never what the element bytes refer to. Pushes grow the buffer to exactly one more
 * element; only hx_array_reserve makes spare room. No bounds checks: indices must be below the
 * size, and back and pop_back need a non-empty array. Not thread-safe: callers serialise. */
#ifndef HX_ARRAY_H
#define HX_ARRAY_H

#include <stddef.h>

#include "hx_export.h"

HX_EXTERN_C_BEGIN

/* Size is (end - begin) / element_size, capacity (capacity_end - begin) / element_size. A new
 * array has no buffer: all three pointers are null. */
typedef struct _HXArray {
  size_t element_size;
  unsigned char* begin;
  unsigned char* end;
  unsigned char* capacity_end;
} _HXArray;

HX_EXPORT _HXArray* hx_array_create(size_t element_size);
/* The copy's capacity equals its size; an empty source gives a copy without a buffer. */
HX_EXPORT _HXArray* hx_array_copy(const _HXArray* array);
/* Null does nothing. */
HX_EXPORT void hx_array_destroy(_HXArray* array);
/* Frees the buffer: size and capacity become 0. */
HX_EXPORT void hx_array_clear(_HXArray* array);
HX_EXPORT size_t hx_array_size(const _HXArray* array);
HX_EXPORT size_t hx_array_capacity(const _HXArray* array);
/* Grows the capacity to exactly n elements when it is below n; never shrinks. */
HX_EXPORT void hx_array_reserve(_HXArray* array, size_t n);
HX_EXPORT void* hx_array_at(const _HXArray* array, size_t index);
HX_EXPORT void* hx_array_back(const _HXArray* array);
/* element points to element_size bytes; it may point into the array itself. */
HX_EXPORT void hx_array_push_back(_HXArray* array, const void* element);
HX_EXPORT void hx_array_pop_back(_HXArray* array);
/* Inserts before index; index equal to the size appends. element may point into the array. */
HX_EXPORT void hx_array_insert(_HXArray* array, size_t index, const void* element);
/* Later elements move one place to the front; the buffer stays. */
HX_EXPORT void hx_array_erase(_HXArray* array, size_t index);

HX_EXTERN_C_END

#endif
