/* The kernel's version text. */
#ifndef HX_VERSION_H
#define HX_VERSION_H

#include "hx_export.h"

HX_EXTERN_C_BEGIN

/* The constant text "tessaro v0.5.0", owned by the library. */
HX_EXPORT const char* hx_get_version(void);

HX_EXTERN_C_END

#endif
