/*
 * Gives each sample type's size in bytes, indexed by type number.
 */
#include "tessaro_format.h"

const size_t sample_type_sizes[TESSARO_SAMPLE_TYPE_COUNT] = {1, 1, 2, 2, 3, 3, 4, 4, 4, 8};
