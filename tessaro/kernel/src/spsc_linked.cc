/*
 * Unbounded queue and stack that pass item pointers between one producer and one consumer, with
 * one heap node per item. The queue always ends in an empty spare node: a push fills the spare and
 * moves the tail to a fresh one, while a pop advances the head and frees the node it left. The
 * stack swaps its top pointer by compare-exchange. Destroying either frees the nodes but not the
 * items.
 */
#include "hx_atomic.h"
#include "hx_memory.h"
#include "hx_spsc.h"

// Node pointers travel through the 64-bit atomics. The producer fills a node completely before
// the atomic store or exchange that makes it visible to the consumer.
namespace {

_HXPointerNode* make_node(const void* data, _HXPointerNode* next) {
  auto* node = static_cast<_HXPointerNode*>(hx_malloc(sizeof(_HXPointerNode)));
  node->data = data;
  node->next = next;
  return node;
}

_HXPointerNode* load_node(_HXPointerNode** link) {
  _HXPointerNode* node;
  hx_atomic_load_impl_64(link, &node);
  return node;
}

void store_node(_HXPointerNode** link, _HXPointerNode* node) {
  hx_atomic_store_impl_64(link, &node);
}

void free_chain(_HXPointerNode* node) {
  while (node != nullptr) {
    _HXPointerNode* next = node->next;
    hx_free(node);
    node = next;
  }
}

}  // namespace

_HXSpscQueue* hx_spsc_queue_create(void) {
  auto* queue = static_cast<_HXSpscQueue*>(hx_malloc(sizeof(_HXSpscQueue)));
  _HXPointerNode* spare = make_node(nullptr, nullptr);
  queue->head = spare;
  queue->tail = spare;
  return queue;
}

void hx_spsc_queue_destroy(_HXSpscQueue* queue) {
  if (queue == nullptr) return;
  free_chain(queue->head);
  hx_free(queue);
}

void hx_spsc_queue_push(_HXSpscQueue* queue, const void* item) {
  _HXPointerNode* spare = make_node(nullptr, nullptr);
  _HXPointerNode* tail = load_node(&queue->tail);
  tail->data = item;
  tail->next = spare;
  store_node(&queue->tail, spare);
}

void* hx_spsc_queue_pop(_HXSpscQueue* queue) {
  _HXPointerNode* head = load_node(&queue->head);
  // Head equal to tail means only the spare is left. A pushed null item also comes back as null,
  // so callers cannot tell it from an empty queue.
  if (head == load_node(&queue->tail)) return nullptr;
  store_node(&queue->head, head->next);
  void* item = const_cast<void*>(head->data);
  hx_free(head);
  return item;
}

_HXSpscStack* hx_spsc_stack_create(void) {
  auto* stack = static_cast<_HXSpscStack*>(hx_malloc(sizeof(_HXSpscStack)));
  stack->top = nullptr;
  return stack;
}

void hx_spsc_stack_destroy(_HXSpscStack* stack) {
  if (stack == nullptr) return;
  free_chain(stack->top);
  hx_free(stack);
}

void hx_spsc_stack_push(_HXSpscStack* stack, const void* item) {
  _HXPointerNode* node = make_node(item, load_node(&stack->top));
  // A failed exchange writes the current top into node->next, so the node is already relinked for
  // the next try.
  while (!hx_atomic_compare_exchange_impl_64(&stack->top, &node->next, &node)) {
  }
}

void* hx_spsc_stack_pop(_HXSpscStack* stack) {
  _HXPointerNode* top = load_node(&stack->top);
  if (top == nullptr) return nullptr;
  // Reading top->next here relies on there being a single consumer, since only a pop frees nodes.
  while (!hx_atomic_compare_exchange_impl_64(&stack->top, &top, &top->next)) {
  }
  void* item = const_cast<void*>(top->data);
  hx_free(top);
  return item;
}
