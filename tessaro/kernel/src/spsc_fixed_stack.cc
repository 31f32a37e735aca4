#include "hx_atomic.h"
#include "hx_memory.h"
#include "hx_spsc.h"

// The producer only raises the top and the consumer only lowers it; each side repeats its copy
// when the other moved the top between the copy and the exchange.
namespace {

size_t load_top(_HXSpscFixedStack* stack) {
  size_t top;
  hx_atomic_load_impl_64(&stack->top, &top);
  return top;
}

unsigned char* slot(_HXSpscFixedStack* stack, size_t index) {
  return stack->storage + index * stack->element_size;
}

}  // namespace

_HXSpscFixedStack* hx_spsc_fixed_stack_create(size_t element_size, size_t capacity) {
  auto* stack = static_cast<_HXSpscFixedStack*>(hx_malloc(sizeof(_HXSpscFixedStack)));
  stack->element_size = element_size;
  stack->capacity = capacity;
  stack->storage = static_cast<unsigned char*>(hx_malloc(capacity * element_size));
  stack->top = 0;
  return stack;
}

void hx_spsc_fixed_stack_destroy(_HXSpscFixedStack* stack) {
  if (stack == nullptr) return;
  hx_free(stack->storage);
  hx_free(stack);
}

bool hx_spsc_fixed_stack_push(_HXSpscFixedStack* stack, const void* source) {
  size_t top = load_top(stack);
  // Written as top + 1 >= capacity so that a capacity of 0 refuses instead of wrapping.
  if (top + 1 >= stack->capacity) return false;
  size_t raised;
  do {
    hx_memcpy(slot(stack, top), source, stack->element_size);
    raised = top + 1;
  } while (!hx_atomic_compare_exchange_impl_64(&stack->top, &top, &raised));
  return true;
}

bool hx_spsc_fixed_stack_pop(_HXSpscFixedStack* stack, void* destination) {
  size_t top = load_top(stack);
  if (top == 0) return false;
  size_t lowered;
  do {
    hx_memcpy(destination, slot(stack, top - 1), stack->element_size);
    lowered = top - 1;
  } while (!hx_atomic_compare_exchange_impl_64(&stack->top, &top, &lowered));
  return true;
}
