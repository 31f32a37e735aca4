/* Export macro of libtessaroengine.so: symbols are hidden unless marked. */
#ifndef TESSARO_EXPORT_H
#define TESSARO_EXPORT_H

#define TESSARO_EXPORT __attribute__((visibility("default")))

#endif
