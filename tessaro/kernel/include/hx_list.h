/* Doubly linked list of caller-owned data pointers.
 *
 * A heap record from hx_list_create, freed by hx_list_destroy; the list owns its nodes, never
 * the data. front, back and the pops need a non-empty list; a node passed to insert or erase
 * must belong to the list. Not thread-safe: callers serialise, iterators included. */
#ifndef HX_LIST_H
#define HX_LIST_H

#include <stdbool.h>
#include <stddef.h>

#include "hx_export.h"

HX_EXTERN_C_BEGIN

typedef struct _HXListNode {
  struct _HXListNode* previous;
  struct _HXListNode* next;
  const void* data;
} _HXListNode;

typedef struct _HXList {
  _HXListNode* head;
  _HXListNode* tail;
} _HXList;

/* Caller-owned; node is the one whose data is yielded next, null at the end. */
typedef struct _HXListIterator {
  _HXList* list;
  _HXListNode* node;
} _HXListIterator;

/* Called with each data pointer by the _full operations. */
typedef void (*HXListDataFunction)(const void* data);

HX_EXPORT _HXList* hx_list_create(void);
/* Null does nothing. */
HX_EXPORT void hx_list_destroy(_HXList* list);
/* Hands every data pointer, head to tail, to function, then frees as hx_list_destroy. */
HX_EXPORT void hx_list_destroy_full(_HXList* list, HXListDataFunction function);
HX_EXPORT void hx_list_clear(_HXList* list);
HX_EXPORT void hx_list_clear_full(_HXList* list, HXListDataFunction function);
/* Walks every node. */
HX_EXPORT size_t hx_list_size(const _HXList* list);
HX_EXPORT void* hx_list_front(const _HXList* list);
HX_EXPORT void* hx_list_back(const _HXList* list);
HX_EXPORT _HXListNode* hx_list_push_front(_HXList* list, const void* data);
HX_EXPORT _HXListNode* hx_list_push_back(_HXList* list, const void* data);
/* New node before node; a null node appends. */
HX_EXPORT _HXListNode* hx_list_insert(_HXList* list, _HXListNode* node, const void* data);
HX_EXPORT void hx_list_pop_front(_HXList* list);
HX_EXPORT void hx_list_pop_back(_HXList* list);
/* Unlinks and frees node, not its data. */
HX_EXPORT void hx_list_erase(_HXList* list, _HXListNode* node);
/* First node from the head holding exactly this pointer, or null. */
HX_EXPORT _HXListNode* hx_list_find(const _HXList* list, const void* data);

/* The iterator moves on before it hands data over, so the caller may erase the node whose data
 * it has just received without disturbing the walk. */
HX_EXPORT void hx_list_iterator(_HXList* list, _HXListIterator* iterator);
/* False at the end; otherwise stores the next data pointer in *data and returns true. */
HX_EXPORT bool hx_list_iterator_next(_HXListIterator* iterator, void** data);

HX_EXTERN_C_END

#endif
