/*
 * Holds a context's settings and the lists through which its beds and sources are reached. The
 * setters store a new value before they tell the binding layer, which reads it from the record,
 * and do neither when the value is unchanged. Destruction shuts the binding layer down while the
 * record is still whole, then detaches the objects that point to it and frees it last.
 */
#include "context_records.h"
#include "hx_memory.h"
#include "tessaro_binding.h"
#include "tessaro_context.h"

namespace {

// Objects outlive a destroyed context as detached handles: each first field is its context.
void DetachAll(_HXList* registry) {
  _HXListIterator iterator;
  hx_list_iterator(registry, &iterator);
  void* object = nullptr;
  // The write below relies on context being the first field of tessaro_bed and tessaro_source; if
  // that field moved, another one would be overwritten.
  while (hx_list_iterator_next(&iterator, &object)) {
    *static_cast<tessaro_context**>(object) = nullptr;
  }
}

}  // namespace

extern "C" {

tessaro_context* tessaro_context_create(uint32_t sample_rate, size_t buffer_size) {
  tessaro_context* context = static_cast<tessaro_context*>(hx_malloc(sizeof(tessaro_context)));
  if (context == nullptr) return nullptr;
  context->sample_rate = sample_rate;
  context->buffer_size = buffer_size;
  context->hoa_order = 4;
  context->listener = nullptr;
  context->room = nullptr;
  context->beds = hx_list_create();
  context->sources = hx_list_create();
  // One missing list fails the whole creation, before the binding layer has seen the record.
  if (context->beds == nullptr || context->sources == nullptr) {
    hx_list_destroy(context->beds);
    hx_list_destroy(context->sources);
    hx_free(context);
    return nullptr;
  }
  // Comes last, so the binding layer is handed a record whose fields all hold values.
  mox_context_create(context);
  return context;
}

void tessaro_context_destroy(tessaro_context* context) {
  if (context == nullptr) return;
  // Goes first, while listener, room, beds and sources can still be reached from the context and
  // still point back to it.
  mox_context_destroy(context);
  if (context->listener != nullptr) context->listener->context = nullptr;
  if (context->room != nullptr) context->room->context = nullptr;
  DetachAll(context->beds);
  DetachAll(context->sources);
  hx_list_destroy(context->beds);
  hx_list_destroy(context->sources);
  hx_free(context);
}

tessaro_listener* tessaro_context_listener(const tessaro_context* context) {
  return context->listener;
}

_HXList* tessaro_context_sources(const tessaro_context* context) { return context->sources; }

_HXList* tessaro_context_beds(const tessaro_context* context) { return context->beds; }

uint32_t tessaro_context_sample_rate(const tessaro_context* context) {
  return context->sample_rate;
}

void tessaro_context_set_sample_rate(tessaro_context* context, uint32_t rate) {
  if (context->sample_rate == rate) return;
  context->sample_rate = rate;
  mox_context_update_sample_rate(context);
}

size_t tessaro_context_buffer_size(const tessaro_context* context) { return context->buffer_size; }

void tessaro_context_set_buffer_size(tessaro_context* context, size_t frames) {
  if (context->buffer_size == frames) return;
  context->buffer_size = frames;
  mox_context_update_buffer_size(context);
}

uint16_t tessaro_context_hoa_order(const tessaro_context* context) { return context->hoa_order; }

void tessaro_context_set_hoa_order(tessaro_context* context, int order) {
  // Only the low 16 bits count: 65540 becomes 4, which equals the order set at creation, so on a
  // new context nothing is sent.
  const uint16_t low_bits = static_cast<uint16_t>(order);
  if (context->hoa_order == low_bits) return;
  context->hoa_order = low_bits;
  mox_context_update_hoa_order(context);
}

void tessaro_context_process(tessaro_context* context) { mox_context_process(context); }

}  // extern "C"
