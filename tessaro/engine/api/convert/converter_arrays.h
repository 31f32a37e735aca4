// The converter's three arrays. Channel counts never change, so an array, once made, keeps its
// size and is reused; new arrays start in a defined state (map entries -1, elements 0).
#ifndef TESSARO_ENGINE_API_CONVERT_CONVERTER_ARRAYS_H
#define TESSARO_ENGINE_API_CONVERT_CONVERTER_ARRAYS_H

#include "tessaro_converter.h"

namespace tessaro::convert {

// Each returns the existing array or a new one, or null when the allocation fails.
int32_t* EnsureChannelMap(tessaro_converter* converter);
float* EnsureChannelMatrix(tessaro_converter* converter);
float* EnsureGains(tessaro_converter* converter);

void DropChannelMap(tessaro_converter* converter);
void DropChannelMatrix(tessaro_converter* converter);
void DropGains(tessaro_converter* converter);

}  // namespace tessaro::convert

#endif
