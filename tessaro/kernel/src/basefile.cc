/*
 * Returns a pointer into the given path, not a copy: "/a/tessaro/b.cc" yields "tessaro/b.cc", and
 * a path without "/tessaro/" comes back whole.
 */
#include "basefile.h"

#include "hx_string.h"

const char* hx_basefile(const char* path) {
  const char* component = hx_strstr_cst(path, "/tessaro/");
  return component != nullptr ? component + 1 : path;
}
