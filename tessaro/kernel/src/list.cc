/*
 * Implements a doubly linked list of data pointers. The list owns its nodes but never the data,
 * which the _full variants pass to a callback before each node is freed. Pushing, inserting and
 * erasing all keep the same invariant: head and tail are both null for an empty list, and the
 * outer links of the end nodes are null. Node pointers returned to callers stay valid until that
 * node is erased or the list is cleared or destroyed.
 */
#include "hx_list.h"
#include "hx_memory.h"

namespace {

_HXListNode* make_node(_HXListNode* previous, _HXListNode* next, const void* data) {
  auto* node = static_cast<_HXListNode*>(hx_malloc(sizeof(_HXListNode)));
  node->previous = previous;
  node->next = next;
  node->data = data;
  return node;
}

void free_nodes(_HXList* list, HXListDataFunction function) {
  _HXListNode* node = list->head;
  while (node != nullptr) {
    // The link is saved first, since neither the callback nor hx_free leaves the node to be read
    // afterwards.
    _HXListNode* next = node->next;
    if (function != nullptr) function(node->data);
    hx_free(node);
    node = next;
  }
  list->head = nullptr;
  list->tail = nullptr;
}

}  // namespace

_HXList* hx_list_create(void) {
  auto* list = static_cast<_HXList*>(hx_malloc(sizeof(_HXList)));
  list->head = nullptr;
  list->tail = nullptr;
  return list;
}

void hx_list_destroy(_HXList* list) { hx_list_destroy_full(list, nullptr); }

void hx_list_destroy_full(_HXList* list, HXListDataFunction function) {
  if (list == nullptr) return;
  free_nodes(list, function);
  hx_free(list);
}

void hx_list_clear(_HXList* list) { free_nodes(list, nullptr); }

void hx_list_clear_full(_HXList* list, HXListDataFunction function) { free_nodes(list, function); }

size_t hx_list_size(const _HXList* list) {
  size_t count = 0;
  for (const _HXListNode* node = list->head; node != nullptr; node = node->next) ++count;
  return count;
}

// The list must not be empty, as head is dereferenced unchecked; the same holds for tail below.
void* hx_list_front(const _HXList* list) { return const_cast<void*>(list->head->data); }

void* hx_list_back(const _HXList* list) { return const_cast<void*>(list->tail->data); }

_HXListNode* hx_list_push_front(_HXList* list, const void* data) {
  _HXListNode* node = make_node(nullptr, list->head, data);
  if (list->head != nullptr) {
    list->head->previous = node;
  } else {
    // In an empty list the new node is both ends.
    list->tail = node;
  }
  list->head = node;
  return node;
}

_HXListNode* hx_list_push_back(_HXList* list, const void* data) {
  _HXListNode* node = make_node(list->tail, nullptr, data);
  if (list->tail != nullptr) {
    list->tail->next = node;
  } else {
    list->head = node;
  }
  list->tail = node;
  return node;
}

// Inserts before node, with null standing for the end of the list. The two ends are delegated to
// the push functions, which also update head or tail, so the code below always has a neighbour on
// both sides.
_HXListNode* hx_list_insert(_HXList* list, _HXListNode* node, const void* data) {
  if (node == nullptr) return hx_list_push_back(list, data);
  if (node->previous == nullptr) return hx_list_push_front(list, data);
  _HXListNode* inserted = make_node(node->previous, node, data);
  node->previous->next = inserted;
  node->previous = inserted;
  return inserted;
}

// Needs a non-empty list, because the erase reads the node's links.
void hx_list_pop_front(_HXList* list) { hx_list_erase(list, list->head); }

void hx_list_pop_back(_HXList* list) { hx_list_erase(list, list->tail); }

// A missing neighbour means that the node is an end, so head or tail moves instead. For a single
// node both branches do this and the list becomes empty. The node must belong to this list.
void hx_list_erase(_HXList* list, _HXListNode* node) {
  if (node->previous != nullptr) {
    node->previous->next = node->next;
  } else {
    list->head = node->next;
  }
  if (node->next != nullptr) {
    node->next->previous = node->previous;
  } else {
    list->tail = node->previous;
  }
  hx_free(node);
}

_HXListNode* hx_list_find(const _HXList* list, const void* data) {
  for (_HXListNode* node = list->head; node != nullptr; node = node->next) {
    // Compares the pointers themselves, not what they point to, and returns the first match.
    if (node->data == data) return node;
  }
  return nullptr;
}

void hx_list_iterator(_HXList* list, _HXListIterator* iterator) {
  iterator->list = list;
  iterator->node = list->head;
}

bool hx_list_iterator_next(_HXListIterator* iterator, void** data) {
  _HXListNode* node = iterator->node;
  if (node == nullptr) return false;
  // Advancing before returning allows the caller to erase the node whose data it has just
  // received.
  iterator->node = node->next;
  *data = const_cast<void*>(node->data);
  return true;
}
