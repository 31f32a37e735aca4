#include <sys/stat.h>

#include <cstdio>

#include "context_records.h"
#include "hx_error.h"
#include "hx_memory.h"
#include "tessaro_binding.h"
#include "tessaro_hrtf.h"

namespace {

tessaro_hrtf* NewHandle(uint8_t* data, size_t length) {
  tessaro_hrtf* hrtf = static_cast<tessaro_hrtf*>(hx_malloc(sizeof(tessaro_hrtf)));
  if (hrtf == nullptr) return nullptr;
  hrtf->listeners = hx_list_create();
  if (hrtf->listeners == nullptr) {
    hx_free(hrtf);
    return nullptr;
  }
  hrtf->data = data;
  hrtf->length = length;
  hrtf->descriptor = nullptr;
  mox_hrtf_create(hrtf);
  return hrtf;
}

// Leaves *length and the returned image set only when the whole file was read; an empty file
// counts as a failed read. Only a regular file has a length to go by: the end of a directory's
// stream reads as the largest offset there is.
uint8_t* ReadWholeFile(std::FILE* file, size_t* length) {
  struct stat status;
  if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
  if (std::fseek(file, 0, SEEK_END) != 0) return nullptr;
  const long end = std::ftell(file);
  if (end <= 0 || std::fseek(file, 0, SEEK_SET) != 0) return nullptr;
  uint8_t* data = static_cast<uint8_t*>(hx_malloc(static_cast<size_t>(end)));
  if (data == nullptr) return nullptr;
  if (std::fread(data, 1, static_cast<size_t>(end), file) != static_cast<size_t>(end)) {
    hx_free(data);
    return nullptr;
  }
  *length = static_cast<size_t>(end);
  return data;
}

}  // namespace

extern "C" {

tessaro_hrtf* tessaro_hrtf_create(const char* path) {
  hx_reset_error();
  std::FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
  if (file == nullptr) {
    hx_raise_error(HX_ERROR_CANNOT_OPEN);
    return nullptr;
  }
  size_t length = 0;
  uint8_t* data = ReadWholeFile(file, &length);
  std::fclose(file);
  if (data == nullptr) {
    hx_raise_error(HX_ERROR_IO);
    return nullptr;
  }
  tessaro_hrtf* hrtf = NewHandle(data, length);
  if (hrtf == nullptr) hx_free(data);
  return hrtf;
}

tessaro_hrtf* tessaro_hrtf_create_buffer(const void* data, size_t length) {
  if (data == nullptr) return nullptr;
  uint8_t* copy = static_cast<uint8_t*>(hx_malloc(length ? length : 1));
  if (copy == nullptr) return nullptr;
  hx_memcpy(copy, data, length);
  tessaro_hrtf* hrtf = NewHandle(copy, length);
  if (hrtf == nullptr) hx_free(copy);
  return hrtf;
}

void tessaro_hrtf_destroy(tessaro_hrtf* hrtf) {
  if (hrtf == nullptr) return;
  // A renderer still reading this image would read freed bytes, and a later handle at the same
  // address would pass for this one: every listener that has the handle set, or whose renderer
  // still holds its set, loses the handle and its renderer first.
  while (hrtf->listeners->head != nullptr) {
    _HXListNode* node = hrtf->listeners->head;
    tessaro_listener* listener = static_cast<tessaro_listener*>(const_cast<void*>(node->data));
    hx_list_erase(hrtf->listeners, node);
    if (listener->hrtf == hrtf) listener->hrtf = nullptr;
    mox_listener_destroy(listener);
    tessaro_hrtf* other = listener->renderer_hrtf;
    listener->renderer_hrtf = nullptr;
    if (other != nullptr && other != hrtf && other != listener->hrtf) {
      _HXListNode* other_node = hx_list_find(other->listeners, listener);
      if (other_node != nullptr) hx_list_erase(other->listeners, other_node);
    }
  }
  hx_list_destroy(hrtf->listeners);
  mox_hrtf_destroy(hrtf);
  hx_free(hrtf->data);
  hx_free(hrtf);
}

bool tessaro_hrtf_is_valid(const tessaro_hrtf* hrtf) {
  return hrtf != nullptr && hrtf->descriptor != nullptr;
}

}  // extern "C"
