/*
 * Implements a blocking first-in, first-out queue of pointers, guarded by one mutex. The last node
 * is always an empty spare, so head equal to tail means an empty queue. A push fills the spare and
 * appends a new one, and a pop frees the head node and returns its item.
 */
#include "hx_memory.h"
#include "hx_queue.h"

namespace {

_HXPointerNode* make_spare_node() {
  auto* node = static_cast<_HXPointerNode*>(hx_malloc(sizeof(_HXPointerNode)));
  node->data = nullptr;
  node->next = nullptr;
  return node;
}

// The caller holds the mutex and has seen the queue non-empty.
void* take_head(_HXQueue* queue) {
  _HXPointerNode* head = queue->head;
  void* item = const_cast<void*>(head->data);
  queue->head = head->next;
  hx_free(head);
  return item;
}

}  // namespace

_HXQueue* hx_queue_create(void) {
  auto* queue = static_cast<_HXQueue*>(hx_malloc(sizeof(_HXQueue)));
  hx_mutex_init(&queue->mutex);
  hx_wait_condition_init(&queue->condition);
  queue->head = make_spare_node();
  queue->tail = queue->head;
  return queue;
}

// No thread may still be using or waiting on the queue. Remaining nodes are freed, but not the
// items they point to.
void hx_queue_destroy(_HXQueue* queue) {
  if (queue == nullptr) return;
  hx_wait_condition_destroy(&queue->condition);
  hx_mutex_destroy(&queue->mutex);
  _HXPointerNode* node = queue->head;
  while (node != nullptr) {
    _HXPointerNode* next = node->next;
    hx_free(node);
    node = next;
  }
  hx_free(queue);
}

void hx_queue_push(_HXQueue* queue, const void* item) {
  // Allocated before locking to keep the critical section short.
  _HXPointerNode* spare = make_spare_node();
  hx_mutex_lock(&queue->mutex);
  queue->tail->data = item;
  queue->tail->next = spare;
  queue->tail = spare;
  hx_mutex_unlock(&queue->mutex);
  hx_wait_condition_wake_all(&queue->condition);
}

// The condition is tested again after each wait, because another consumer may have taken the item
// first.
void* hx_queue_pop(_HXQueue* queue) {
  hx_mutex_lock(&queue->mutex);
  while (queue->head == queue->tail) hx_wait_condition_wait(&queue->condition, &queue->mutex);
  void* item = take_head(queue);
  hx_mutex_unlock(&queue->mutex);
  return item;
}

// Never waits for an item; null means an empty queue or a pushed null.
void* hx_queue_try_pop(_HXQueue* queue) {
  hx_mutex_lock(&queue->mutex);
  void* item = queue->head != queue->tail ? take_head(queue) : nullptr;
  hx_mutex_unlock(&queue->mutex);
  return item;
}
