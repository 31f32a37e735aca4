/*
 * Formats one log line into a buffer kept per thread and writes it to the configured stream. A
 * message first passes the level threshold and the check for a stream, so a rejected one costs two
 * atomic loads and no formatting. The line is then built in order: prefix, message, source
 * location.
 */
#include <cstdarg>
#include <cstdio>

#include "basefile.h"
#include "hx_atomic.h"
#include "hx_log.h"
#include "hx_memory.h"
#include "hx_thread.h"
#include "hx_timer.h"

namespace {

constexpr size_t kLineBufferSize = 8192;

// Settings are written and read from any thread, hence only through the atomics.
uint32_t g_log_level = 0;
// Null means that nothing is logged, which is the state until a stream is set.
FILE* g_log_output = nullptr;
_HXOnceFlag g_log_buffer_once = HX_ONCE_INIT;
_HXThreadLocal g_log_buffer;

const char* const kLevelNames[] = {"ERROR", "WARNING", "INFO", "DEBUG"};

const char* level_name(uint32_t level) {
  // Level 1 maps to "ERROR" and 4 to "DEBUG"; the check keeps the index within the table.
  if (level < 1 || level > 4) return "LOG";
  return kLevelNames[level - 1];
}

void log_buffer_destructor(const void* buffer) { hx_free(const_cast<void*>(buffer)); }

void init_log_buffer() { hx_thread_local_init(&g_log_buffer, log_buffer_destructor); }

// The buffer is allocated on a thread's first accepted line and reused afterwards, so formatting
// needs no lock.
char* thread_line_buffer() {
  hx_thread_once(&g_log_buffer_once, init_log_buffer);
  auto* buffer = static_cast<char*>(hx_thread_local_get(&g_log_buffer));
  if (buffer == nullptr) {
    buffer = static_cast<char*>(hx_malloc(kLineBufferSize));
    hx_thread_local_set(&g_log_buffer, buffer);
  }
  return buffer;
}

// The printf family returns the length the full text would have had. With room for 8191, a result
// of 9000 counts as 8191, and a negative error result counts as 0.
size_t clamp_written(int written, size_t room) {
  if (written < 0) return 0;
  return static_cast<size_t>(written) < room ? static_cast<size_t>(written) : room;
}

}  // namespace

// The caller's message is expanded on its own and then placed as plain text, so a '%' in the
// path or in the expanded message prints as itself. The message is cut, never the brackets.
void hx_log_impl(const char* file, uint32_t line, uint32_t level, const char* format, ...) {
  uint32_t threshold;
  hx_atomic_load_impl_32(&g_log_level, &threshold);
  if (threshold < level) return;
  FILE* output;
  hx_atomic_load_impl_64(&g_log_output, &output);
  if (output == nullptr) return;

  char* buffer = thread_line_buffer();
  const double milliseconds = static_cast<double>(hx_timestamp(HX_TIMER_MONOTONIC)) / 1000.0;
  const char* path = hx_basefile(file);

  size_t used =
      clamp_written(std::snprintf(buffer, kLineBufferSize, "%s: [%llu %8.4f] ", level_name(level),
                                  static_cast<unsigned long long>(hx_thread_id()), milliseconds),
                    kLineBufferSize - 1);
  // A null buffer of size 0 only measures the trailer, so its space can be set aside before the
  // message is written.
  const int trailer = std::snprintf(nullptr, 0, " [%s:%u]\n", path, line);
  const size_t trailer_size = trailer > 0 ? static_cast<size_t>(trailer) : 0;
  const size_t free_room = kLineBufferSize - 1 - used;
  // With a prefix of 40 and a trailer of 30, 8191 - 40 = 8151 is free and the message gets 8121.
  // All three then fill 8191 characters, leaving one for the terminator.
  const size_t message_room = free_room > trailer_size ? free_room - trailer_size : 0;

  va_list arguments;
  va_start(arguments, format);
  used += clamp_written(std::vsnprintf(buffer + used, message_room + 1, format, arguments),
                        message_room);
  va_end(arguments);
  std::snprintf(buffer + used, kLineBufferSize - used, " [%s:%u]\n", path, line);

  std::fputs(buffer, output);
  std::fflush(output);
}

void tessaro_set_log_level(uint32_t level) { hx_atomic_store_impl_32(&g_log_level, &level); }

void tessaro_set_log_output(FILE* stream) { hx_atomic_store_impl_64(&g_log_output, &stream); }
