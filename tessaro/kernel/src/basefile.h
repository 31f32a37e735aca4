// Source paths in diagnostics start at their first "tessaro/" component, so that lines read
// the same whatever directory the tree was built in.
#ifndef TESSARO_KERNEL_SRC_BASEFILE_H
#define TESSARO_KERNEL_SRC_BASEFILE_H

const char* hx_basefile(const char* path);

#endif
