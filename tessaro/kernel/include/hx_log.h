/* The levelled diagnostic log. Off by default: the threshold is 0 and no stream is set.
 *
 * A line is written when its level is at or below the threshold and a stream is set:
 * "LEVEL: [thread-id milliseconds] message [path:line]\n", the path trimmed to start at its
 * first "tessaro/" component, flushed at once. Levels: 1 error, 2 warning, 3 info, 4 debug.
 * Any thread may log or change the settings; each call reads the threshold and the stream once.
 * A call that writes nothing costs one comparison and a load and allocates nothing; a written
 * line allocates only the thread's 8192-byte line buffer, once. Longer lines are cut. */
#ifndef HX_LOG_H
#define HX_LOG_H

#include <stdint.h>
#include <stdio.h>

#include "hx_export.h"

HX_EXTERN_C_BEGIN

#define HX_LOG_LEVEL_ERROR 1u
#define HX_LOG_LEVEL_WARNING 2u
#define HX_LOG_LEVEL_INFO 3u
#define HX_LOG_LEVEL_DEBUG 4u

#if defined(__GNUC__)
#define HX_PRINTF_FORMAT(format_index, first_argument) \
  __attribute__((format(printf, format_index, first_argument)))
#else
#define HX_PRINTF_FORMAT(format_index, first_argument)
#endif

/* format and its arguments as for printf; file and line name the call site. */
HX_EXPORT void hx_log_impl(const char* file, uint32_t line, uint32_t level, const char* format, ...)
    HX_PRINTF_FORMAT(4, 5);

/* Lines of level 1 up to level are written; 0 writes none. */
HX_EXPORT void tessaro_set_log_level(uint32_t level);
/* The stream stays the caller's; null switches logging off. Clear it before closing it. */
HX_EXPORT void tessaro_set_log_output(FILE* stream);

#define HX_LOG(level, ...) hx_log_impl(__FILE__, __LINE__, (level), __VA_ARGS__)

HX_EXTERN_C_END

#endif
