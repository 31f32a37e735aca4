// Kernel look-up shared by the converter record and its tests.
#ifndef TESSARO_ENGINE_API_CONVERT_CONVERT_FUNCS_H
#define TESSARO_ENGINE_API_CONVERT_CONVERT_FUNCS_H

#include <cstdint>

#include "tessaro_converter.h"

namespace tessaro::convert {

constexpr uint32_t kSampleVariantCount = 2 * TESSARO_SAMPLE_TYPE_COUNT;

// The kernel for a pair of sample types and byte orders. A type above 9 or a byte order above 1
// has no kernel; the result is then a kernel that writes nothing.
tessaro_convert_func SelectConvertFunc(uint32_t input_type, uint32_t input_byte_order,
                                       uint32_t output_type, uint32_t output_byte_order);

}  // namespace tessaro::convert

#endif
