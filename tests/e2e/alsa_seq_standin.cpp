// A stand-in for the ALSA sequencer, preloaded into Qtractor alone by the Qtractor session
// test. Qtractor refuses to start a session when it cannot open its MIDI engine, and a CI
// machine may have no sequencer device (no /dev/snd/seq). Only the calls that take a sequencer
// handle are stood in for: a client with no other clients, whose ports and queue accept
// everything, that never delivers an event, and whose poll descriptor never becomes readable.
// The calls on info records stay ALSA's own, since those records are Qtractor's memory.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

struct Sequencer {
  int wake[2] = {-1, -1};  // a pipe nobody writes to
  int next_port = 0;
  int next_queue = 0;
};

Sequencer* Of(void* handle) {
  return static_cast<Sequencer*>(handle);
}

}  // namespace

// The library's own names.
// NOLINTBEGIN(readability-identifier-naming)
extern "C" {

__attribute__((visibility("default"))) int snd_seq_open(void** handle, const char*, int, int) {
  auto* s = new Sequencer;
  if (pipe(s->wake) != 0) {
    delete s;
    return -errno;
  }
  *handle = s;
  return 0;
}

__attribute__((visibility("default"))) int snd_seq_close(void* handle) {
  Sequencer* s = Of(handle);
  close(s->wake[0]);
  close(s->wake[1]);
  delete s;
  return 0;
}

#define STANDIN(name, params) __attribute__((visibility("default"))) int name params

STANDIN(snd_seq_client_id, (void*)) {
  return 128;
}
STANDIN(snd_seq_set_client_name, (void*, const char*)) {
  return 0;
}
STANDIN(snd_seq_create_simple_port, (void* handle, const char*, unsigned, unsigned)) {
  return Of(handle)->next_port++;
}
STANDIN(snd_seq_delete_simple_port, (void*, int)) {
  return 0;
}
STANDIN(snd_seq_alloc_queue, (void* handle)) {
  return Of(handle)->next_queue++;
}
STANDIN(snd_seq_free_queue, (void*, int)) {
  return 0;
}
STANDIN(snd_seq_control_queue, (void*, int, int, int, void*)) {
  return 0;
}
STANDIN(snd_seq_set_queue_tempo, (void*, int, void*)) {
  return 0;
}
STANDIN(snd_seq_get_queue_tempo, (void*, int, void*)) {
  return 0;
}
STANDIN(snd_seq_set_queue_timer, (void*, int, void*)) {
  return 0;
}
STANDIN(snd_seq_get_queue_status, (void*, int, void*)) {
  return 0;
}
STANDIN(snd_seq_drain_output, (void*)) {
  return 0;
}
STANDIN(snd_seq_drop_input, (void*)) {
  return 0;
}
STANDIN(snd_seq_drop_output, (void*)) {
  return 0;
}
STANDIN(snd_seq_event_output, (void*, void*)) {
  return 0;
}
STANDIN(snd_seq_event_output_direct, (void*, void*)) {
  return 0;
}
STANDIN(snd_seq_remove_events, (void*, void*)) {
  return 0;
}
STANDIN(snd_seq_event_input_pending, (void*, int)) {
  return 0;
}
// Nothing ever arrives; a caller that does not poll first is slowed down, not spun.
STANDIN(snd_seq_event_input, (void*, void** event)) {
  if (event) *event = nullptr;
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return -EAGAIN;
}
STANDIN(snd_seq_poll_descriptors_count, (void*, short)) {
  return 1;
}
STANDIN(snd_seq_poll_descriptors, (void* handle, pollfd* fds, unsigned space, short events)) {
  if (space < 1 || !fds) return 0;
  fds[0] = {Of(handle)->wake[0], events, 0};
  return 1;
}
STANDIN(snd_seq_query_next_client, (void*, void*)) {
  return -ENOENT;
}
STANDIN(snd_seq_query_next_port, (void*, void*)) {
  return -ENOENT;
}
STANDIN(snd_seq_query_port_subscribers, (void*, void*)) {
  return -ENOENT;
}
STANDIN(snd_seq_get_any_client_info, (void*, int, void*)) {
  return -ENOENT;
}
STANDIN(snd_seq_get_any_port_info, (void*, int, int, void*)) {
  return -ENOENT;
}
STANDIN(snd_seq_get_port_info, (void*, int, void*)) {
  return 0;
}
STANDIN(snd_seq_set_port_info, (void*, int, void*)) {
  return 0;
}
STANDIN(snd_seq_subscribe_port, (void*, void*)) {
  return 0;
}
STANDIN(snd_seq_unsubscribe_port, (void*, void*)) {
  return 0;
}

}  // extern "C"
// NOLINTEND(readability-identifier-naming)
