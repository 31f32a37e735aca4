/* The node of the kernel's linked pointer containers (blocking and single-producer queues and
 * stacks). Nodes belong to their container; the data they carry belongs to the caller. */
#ifndef HX_POINTER_NODE_H
#define HX_POINTER_NODE_H

typedef struct _HXPointerNode {
  const void* data;
  struct _HXPointerNode* next;
} _HXPointerNode;

#endif
