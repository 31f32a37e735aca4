/*
 * Gives each thread its own value per slot through a pthread key kept on the heap. Init must come
 * before get and set, and destroy ends the use of the slot.
 */
#include <pthread.h>

#include "hx_memory.h"
#include "hx_thread.h"

namespace {

pthread_key_t system_key(_HXThreadLocal* slot) { return *static_cast<pthread_key_t*>(slot->key); }

}  // namespace

int hx_thread_local_init(_HXThreadLocal* slot, HXThreadLocalDestructor destructor) {
  auto* key = static_cast<pthread_key_t*>(hx_malloc(sizeof(pthread_key_t)));
  slot->key = key;
  // The two destructor types differ only in the constness of the value they receive.
  return pthread_key_create(key, reinterpret_cast<void (*)(void*)>(destructor));
}

void hx_thread_local_destroy(_HXThreadLocal* slot) {
  // Deleting a key runs no destructors, so values that threads still hold have to be released by
  // their owners.
  pthread_key_delete(system_key(slot));
  hx_free(slot->key);
  slot->key = nullptr;
}

void* hx_thread_local_get(_HXThreadLocal* slot) { return pthread_getspecific(system_key(slot)); }

int hx_thread_local_set(_HXThreadLocal* slot, const void* value) {
  return pthread_setspecific(system_key(slot), value);
}
