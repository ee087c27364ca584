/*
 * Interposes the C allocation functions and pthread locks so that calls pass through here, are
 * counted and are forwarded to the real ones. RealtimeProbe's constructor and destructor switch a
 * per-thread flag, and the wrappers add to per-thread counters while it is set. Under a sanitizer
 * the allocation count comes from a hook instead, but the lock wrappers stay the same.
 */
#include "support/realtime_probe.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cstddef>

namespace {
thread_local bool probing = false;
thread_local testsupport::RealtimeCounts counted;

// RTLD_NEXT looks for the name after the object holding this code, so a wrapper gets the library's
// function and not itself.
template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
}  // namespace

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// A sanitizer owns the heap and must see every allocation; it reports them to a hook.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
namespace {
const bool hooked = __sanitizer_install_malloc_and_free_hooks(
    [](const volatile void*, size_t) {
      if (probing) ++counted.allocations;
    },
    [](const volatile void*) {});
}  // namespace
#else
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);

void* malloc(size_t n) {
  if (probing) ++counted.allocations;
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
  if (probing) ++counted.allocations;
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
  if (probing) ++counted.allocations;
  return __libc_realloc(p, n);
}
int posix_memalign(void** out, size_t align, size_t n) {
  if (probing) ++counted.allocations;
  void* p = __libc_memalign(align, n);
  // On failure *out keeps its old value and the error comes back as the result. The attempt has
  // been counted all the same.
  if (!p) return 12;
  *out = p;
  return 0;
}
void* aligned_alloc(size_t align, size_t n) {
  if (probing) ++counted.allocations;
  return __libc_memalign(align, n);
}
}
#endif

extern "C" {
int pthread_mutex_lock(pthread_mutex_t* m) {
  static auto real = Next<int (*)(pthread_mutex_t*)>("pthread_mutex_lock");
  if (probing) ++counted.locks;
  return real(m);
}
int pthread_rwlock_rdlock(pthread_rwlock_t* l) {
  static auto real = Next<int (*)(pthread_rwlock_t*)>("pthread_rwlock_rdlock");
  if (probing) ++counted.locks;
  return real(l);
}
int pthread_rwlock_wrlock(pthread_rwlock_t* l) {
  static auto real = Next<int (*)(pthread_rwlock_t*)>("pthread_rwlock_wrlock");
  if (probing) ++counted.locks;
  return real(l);
}
}

namespace {
// Resolves the real functions before any probe opens: dlsym may allocate on first use.
const bool kResolved = [] {
  // Each wrapper keeps its real function in a static set by the first call, so every one of them
  // has to run once here.
  pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER;
  pthread_mutex_lock(&m);
  pthread_mutex_unlock(&m);
  pthread_rwlock_t l = PTHREAD_RWLOCK_INITIALIZER;
  pthread_rwlock_rdlock(&l);
  pthread_rwlock_unlock(&l);
  pthread_rwlock_wrlock(&l);
  pthread_rwlock_unlock(&l);
  return true;
}();
}  // namespace

namespace testsupport {

RealtimeProbe::RealtimeProbe() {
  // Counters belong to the thread, not to the probe object: opening another probe on this thread
  // restarts them.
  counted = {};
  probing = true;
}
RealtimeProbe::~RealtimeProbe() {
  probing = false;
}
RealtimeCounts RealtimeProbe::Counts() const {
  return counted;
}

}  // namespace testsupport
