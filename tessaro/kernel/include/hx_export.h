/* Symbol export for libtessarokernel: everything else in the library stays hidden. */
#ifndef HX_EXPORT_H
#define HX_EXPORT_H

#if defined(__GNUC__)
#define HX_EXPORT __attribute__((visibility("default")))
#else
#define HX_EXPORT
#endif

#ifdef __cplusplus
#define HX_EXTERN_C_BEGIN extern "C" {
#define HX_EXTERN_C_END }
#else
#define HX_EXTERN_C_BEGIN
#define HX_EXTERN_C_END
#endif

#endif
