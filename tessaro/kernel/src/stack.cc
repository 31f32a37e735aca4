/*
 * Last-in first-out stack of item pointers for several threads, guarded by one mutex. A push links
 * a node and wakes the waiting threads; the blocking pop sleeps until a node exists, while the
 * other pop returns null at once when there is none. Destroying it frees the nodes but not the
 * items, and no thread may still be using it by then.
 */
#include "hx_memory.h"
#include "hx_stack.h"

namespace {

// The caller holds the mutex and has seen the stack non-empty.
void* take_top(_HXStack* stack) {
  _HXPointerNode* top = stack->top;
  void* item = const_cast<void*>(top->data);
  stack->top = top->next;
  hx_free(top);
  return item;
}

}  // namespace

_HXStack* hx_stack_create(void) {
  auto* stack = static_cast<_HXStack*>(hx_malloc(sizeof(_HXStack)));
  hx_mutex_init(&stack->mutex);
  hx_wait_condition_init(&stack->condition);
  stack->top = nullptr;
  return stack;
}

void hx_stack_destroy(_HXStack* stack) {
  if (stack == nullptr) return;
  hx_wait_condition_destroy(&stack->condition);
  hx_mutex_destroy(&stack->mutex);
  _HXPointerNode* node = stack->top;
  while (node != nullptr) {
    _HXPointerNode* next = node->next;
    hx_free(node);
    node = next;
  }
  hx_free(stack);
}

void hx_stack_push(_HXStack* stack, const void* item) {
  hx_mutex_lock(&stack->mutex);
  auto* node = static_cast<_HXPointerNode*>(hx_malloc(sizeof(_HXPointerNode)));
  node->data = item;
  node->next = stack->top;
  stack->top = node;
  hx_mutex_unlock(&stack->mutex);
  // Every waiter wakes, but one item serves one of them; the rest find the top null again and go
  // back to waiting.
  hx_wait_condition_wake_all(&stack->condition);
}

void* hx_stack_pop(_HXStack* stack) {
  hx_mutex_lock(&stack->mutex);
  while (stack->top == nullptr) hx_wait_condition_wait(&stack->condition, &stack->mutex);
  void* item = take_top(stack);
  hx_mutex_unlock(&stack->mutex);
  return item;
}

void* hx_stack_try_pop(_HXStack* stack) {
  hx_mutex_lock(&stack->mutex);
  void* item = stack->top != nullptr ? take_top(stack) : nullptr;
  hx_mutex_unlock(&stack->mutex);
  return item;
}
