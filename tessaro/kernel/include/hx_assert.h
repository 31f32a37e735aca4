/* Runtime assertion: a false condition prints
 * HX_ASSERT: "<expression>" failed in function "<function>" (<path>:<line>)
 * to standard output, with the path trimmed to its first "tessaro/" component, then aborts.
 * Always active, in every build type. */
#ifndef HX_ASSERT_H
#define HX_ASSERT_H

#include <stdbool.h>

#include "hx_export.h"

HX_EXTERN_C_BEGIN

/* Returns when condition holds; otherwise never returns. */
HX_EXPORT void hx_assert_impl(const char* function, const char* file, int line, bool condition,
                              const char* expression);

#define HX_ASSERT(condition) \
  hx_assert_impl(__func__, __FILE__, __LINE__, (condition) ? true : false, #condition)

HX_EXTERN_C_END

#endif
