/*
 * Returns the version as a string literal, which callers must not free.
 */
#include "hx_version.h"

const char* hx_get_version(void) { return "tessaro v0.5.0"; }
