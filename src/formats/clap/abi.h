// The CLAP binary interface on Linux x86-64, declared from its published layout: plain C records
// of data and function pointers, each function taking its own record first. Names follow the
// platform's C headers; the layout checks at the end hold every size and offset hosts rely on.
#pragma once

#include <cstddef>
#include <cstdint>

// NOLINTBEGIN(readability-identifier-naming)

namespace clap {

using clap_id = uint32_t;
using clap_beattime = int64_t;
using clap_sectime = int64_t;
using clap_timestamp = uint64_t;

inline constexpr clap_id CLAP_INVALID_ID = 0xFFFFFFFF;
// Counts the terminating zero, so a name holds at most 255 bytes of text. The arrays sit inside
// their records, so a change here would move the fields after them.
inline constexpr size_t CLAP_NAME_SIZE = 256;
inline constexpr size_t CLAP_PATH_SIZE = 1024;
// Beat and second positions are integers scaled by this factor: 1.5 beats is stored as 3221225472,
// and dividing by the factor gives 1.5 back.
inline constexpr double CLAP_FIXEDPOINT_FACTOR = 2147483648.0;  // 2^31

struct clap_version {
  uint32_t major, minor, revision;
};
// The headers these declarations follow.
inline constexpr clap_version CLAP_VERSION = {1, 2, 10};
// 0.x were development versions.
constexpr bool VersionIsCompatible(const clap_version& v) {
  // Only the major number counts: {1, 0, 0} passes whatever the minor of CLAP_VERSION, and {0, 9,
  // 0} fails.
  return v.major >= 1;
}

extern "C" {

// ---- events --------------------------------------------------------------------------------

struct clap_event_header {
  // The sender stores the size of the complete record, such as 56 for clap_event_param_value, not
  // the 16 of this header. A reader can then copy or skip an event whose type it does not know.
  uint32_t size;  // of the whole event
  uint32_t time;  // sample offset in the block
  // To be checked before type: the type numbers below have their meaning only in the core space,
  // and another space may reuse them.
  uint16_t space_id;
  uint16_t type;
  uint32_t flags;
};

inline constexpr uint16_t CLAP_CORE_EVENT_SPACE_ID = 0;
inline constexpr uint32_t CLAP_EVENT_IS_LIVE = 1 << 0;
inline constexpr uint32_t CLAP_EVENT_DONT_RECORD = 1 << 1;

// The underlying type matches the 16-bit type field of the header. The numbers are part of the
// binary interface, so existing ones must keep their values.
enum : uint16_t {
  CLAP_EVENT_NOTE_ON = 0,
  CLAP_EVENT_NOTE_OFF = 1,
  CLAP_EVENT_NOTE_CHOKE = 2,
  CLAP_EVENT_NOTE_END = 3,
  CLAP_EVENT_NOTE_EXPRESSION = 4,
  // Sets the parameter's value, whereas CLAP_EVENT_PARAM_MOD carries an offset that is applied on
  // top and leaves the value itself unchanged.
  CLAP_EVENT_PARAM_VALUE = 5,
  CLAP_EVENT_PARAM_MOD = 6,
  CLAP_EVENT_PARAM_GESTURE_BEGIN = 7,
  CLAP_EVENT_PARAM_GESTURE_END = 8,
  CLAP_EVENT_TRANSPORT = 9,
  CLAP_EVENT_MIDI = 10,
  CLAP_EVENT_MIDI_SYSEX = 11,
  CLAP_EVENT_MIDI2 = 12,
};

// The header comes first in this and the other event records, so a pointer to the header can be
// cast to the full record once space_id and type are known.
struct clap_event_note {
  clap_event_header header;
  int32_t note_id;
  int16_t port_index, channel, key;
  double velocity;
};

struct clap_event_note_expression {
  clap_event_header header;
  int32_t expression_id;
  int32_t note_id;
  int16_t port_index, channel, key;
  double value;
};

struct clap_event_param_value {
  clap_event_header header;
  clap_id param_id;
  // The pointer the plug-in supplied in clap_param_info, handed back to spare a lookup. It may be
  // null, and param_id then has to identify the parameter.
  void* cookie;
  int32_t note_id;
  int16_t port_index, channel, key;
  double value;  // plain
};

struct clap_event_param_mod {
  clap_event_header header;
  clap_id param_id;
  void* cookie;
  int32_t note_id;
  int16_t port_index, channel, key;
  double amount;
};

struct clap_event_param_gesture {
  clap_event_header header;
  clap_id param_id;
};

// These bits tell which transport fields hold data; tempo, for instance, means something only when
// CLAP_TRANSPORT_HAS_TEMPO is set. A playing host that gives a tempo sets at least 1 + 16 = 17.
enum : uint32_t {
  CLAP_TRANSPORT_HAS_TEMPO = 1 << 0,
  CLAP_TRANSPORT_HAS_BEATS_TIMELINE = 1 << 1,
  CLAP_TRANSPORT_HAS_SECONDS_TIMELINE = 1 << 2,
  CLAP_TRANSPORT_HAS_TIME_SIGNATURE = 1 << 3,
  CLAP_TRANSPORT_IS_PLAYING = 1 << 4,
  CLAP_TRANSPORT_IS_RECORDING = 1 << 5,
  CLAP_TRANSPORT_IS_LOOP_ACTIVE = 1 << 6,
  CLAP_TRANSPORT_IS_WITHIN_PRE_ROLL = 1 << 7,
};

struct clap_event_transport {
  clap_event_header header;
  uint32_t flags;
  clap_beattime song_pos_beats;
  clap_sectime song_pos_seconds;
  double tempo;
  double tempo_inc;
  clap_beattime loop_start_beats, loop_end_beats;
  clap_sectime loop_start_seconds, loop_end_seconds;
  clap_beattime bar_start;
  int32_t bar_number;
  uint16_t tsig_num, tsig_denom;
};

struct clap_event_midi {
  clap_event_header header;
  uint16_t port_index;
  uint8_t data[3];
};

struct clap_event_midi_sysex {
  clap_event_header header;
  uint16_t port_index;
  // Only the pointer travels in the event. Copying the record does not copy the message, so a
  // receiver that needs the bytes after the call must copy size bytes itself.
  const uint8_t* buffer;
  uint32_t size;
};

struct clap_event_midi2 {
  clap_event_header header;
  uint16_t port_index;
  uint32_t data[4];
};

// A list is a small object with its own functions. Callers pass the list itself, not ctx, which
// belongs to whoever made the list.
struct clap_input_events {
  void* ctx;
  uint32_t (*size)(const clap_input_events* list);
  // Valid for indexes below size(list). The result points at the header only; the caller casts it
  // by type to reach the rest. Events come in order of their time.
  const clap_event_header* (*get)(const clap_input_events* list, uint32_t index);
};

struct clap_output_events {
  void* ctx;
  bool (*try_push)(const clap_output_events* list, const clap_event_header* event);
};

// ---- audio and process ---------------------------------------------------------------------

struct clap_audio_buffer {
  // One pointer per channel, so data32[1][5] is the sixth sample of the second channel. A buffer
  // is used through either data32 or data64, according to the sample size.
  float** data32;
  double** data64;
  uint32_t channel_count;
  uint32_t latency;
  // Bit n covers channel n and says that its samples are all equal in this block; 3 marks both
  // channels of a stereo buffer. It is a hint, so the samples must still be filled in.
  uint64_t constant_mask;
};

using clap_process_status = int32_t;
// Here 0 is the error code, so a status left zero-initialised reports failure, not success.
enum : clap_process_status {
  CLAP_PROCESS_ERROR = 0,
  CLAP_PROCESS_CONTINUE = 1,
  CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2,
  CLAP_PROCESS_TAIL = 3,
  CLAP_PROCESS_SLEEP = 4,
};

struct clap_process {
  int64_t steady_time;
  uint32_t frames_count;
  // Null when the host offers no transport, so it has to be checked before use.
  const clap_event_transport* transport;
  const clap_audio_buffer* audio_inputs;
  clap_audio_buffer* audio_outputs;
  // Counts ports, not channels; the channels of a port are in its buffer's channel_count. A single
  // stereo input gives 1 here and 2 there.
  uint32_t audio_inputs_count;
  uint32_t audio_outputs_count;
  const clap_input_events* in_events;
  const clap_output_events* out_events;
};

// ---- streams -------------------------------------------------------------------------------

struct clap_istream {
  // Belongs to the stream's provider. Both stream kinds may handle fewer bytes than asked for, so
  // callers loop, advancing by the returned count until all is done or the stream ends or fails.
  void* ctx;
  // Bytes read, 0 at the end, -1 on error.
  int64_t (*read)(const clap_istream* stream, void* buffer, uint64_t size);
};

struct clap_ostream {
  void* ctx;
  // Bytes written, -1 on error.
  int64_t (*write)(const clap_ostream* stream, const void* buffer, uint64_t size);
};

// ---- host, plug-in, entry and factory ------------------------------------------------------

struct clap_host {
  // The field has the same name as its type, so the type is written with its namespace;
  // unqualified, the name would change meaning within the record.
  clap::clap_version clap_version;
  void* host_data;
  const char* name;
  const char* vendor;
  const char* url;
  const char* version;
  // Returns null for an unsupported id; otherwise the pointer is cast to the record that belongs
  // to the id, such as clap_host_params for CLAP_EXT_PARAMS.
  const void* (*get_extension)(const clap_host* host, const char* extension_id);
  void (*request_restart)(const clap_host* host);
  void (*request_process)(const clap_host* host);
  void (*request_callback)(const clap_host* host);
};

struct clap_plugin_descriptor {
  clap::clap_version clap_version;
  const char* id;
  const char* name;
  const char* vendor;
  const char* url;
  const char* manual_url;
  const char* support_url;
  const char* version;
  const char* description;
  const char* const* features;  // ends with a null pointer
};

// The host runs these as nested pairs: init, activate, start_processing, the process calls, then
// stop_processing, deactivate and destroy. The functions receive this record, and plugin_data
// leads them to the plug-in's own state.
struct clap_plugin {
  const clap_plugin_descriptor* desc;
  void* plugin_data;
  bool (*init)(const clap_plugin* plugin);
  void (*destroy)(const clap_plugin* plugin);
  // The frame counts bound the later process blocks, so buffers can be sized here for
  // max_frames_count and the audio thread need not allocate.
  bool (*activate)(const clap_plugin* plugin, double sample_rate, uint32_t min_frames_count,
                   uint32_t max_frames_count);
  void (*deactivate)(const clap_plugin* plugin);
  bool (*start_processing)(const clap_plugin* plugin);
  void (*stop_processing)(const clap_plugin* plugin);
  void (*reset)(const clap_plugin* plugin);
  clap_process_status (*process)(const clap_plugin* plugin, const clap_process* process);
  const void* (*get_extension)(const clap_plugin* plugin, const char* id);
  void (*on_main_thread)(const clap_plugin* plugin);
};

// The library exports one such record under the symbol clap_entry. init must succeed before
// get_factory is called, and deinit comes last.
struct clap_plugin_entry {
  clap::clap_version clap_version;
  bool (*init)(const char* plugin_path);
  void (*deinit)();
  const void* (*get_factory)(const char* factory_id);
};

inline constexpr char CLAP_PLUGIN_FACTORY_ID[] = "clap.plugin-factory";

// Descriptors are listed by index, below get_plugin_count, but a plug-in is created by the id
// string from its descriptor. A null result means it could not be created.
struct clap_plugin_factory {
  uint32_t (*get_plugin_count)(const clap_plugin_factory* factory);
  const clap_plugin_descriptor* (*get_plugin_descriptor)(const clap_plugin_factory* factory,
                                                         uint32_t index);
  const clap_plugin* (*create_plugin)(const clap_plugin_factory* factory, const clap_host* host,
                                      const char* plugin_id);
};

// ---- plug-in extensions --------------------------------------------------------------------

inline constexpr char CLAP_EXT_AUDIO_PORTS[] = "clap.audio-ports";
// Port types are strings, so compare them by content; the same text in host and plug-in can have
// different addresses.
inline constexpr char CLAP_PORT_MONO[] = "mono";
inline constexpr char CLAP_PORT_STEREO[] = "stereo";
enum : uint32_t {
  CLAP_AUDIO_PORT_IS_MAIN = 1 << 0,
  CLAP_AUDIO_PORT_SUPPORTS_64BITS = 1 << 1,
  CLAP_AUDIO_PORT_PREFERS_64BITS = 1 << 2,
  CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE = 1 << 3,
};

struct clap_audio_port_info {
  clap_id id;
  char name[CLAP_NAME_SIZE];
  uint32_t flags;
  uint32_t channel_count;
  const char* port_type;
  // Id of the port on the other side that may share its buffer with this one for in-place
  // processing, or CLAP_INVALID_ID for none.
  clap_id in_place_pair;
};

// Inputs and outputs are numbered separately, both from 0. The caller owns info and get fills it
// in, returning false when it cannot.
struct clap_plugin_audio_ports {
  uint32_t (*count)(const clap_plugin* plugin, bool is_input);
  bool (*get)(const clap_plugin* plugin, uint32_t index, bool is_input, clap_audio_port_info* info);
};

struct clap_host_audio_ports {
  bool (*is_rescan_flag_supported)(const clap_host* host, uint32_t flag);
  void (*rescan)(const clap_host* host, uint32_t flags);
};

inline constexpr char CLAP_EXT_NOTE_PORTS[] = "clap.note-ports";

struct clap_note_port_info {
  clap_id id;
  uint32_t supported_dialects;
  uint32_t preferred_dialect;
  char name[CLAP_NAME_SIZE];
};

struct clap_plugin_note_ports {
  uint32_t (*count)(const clap_plugin* plugin, bool is_input);
  bool (*get)(const clap_plugin* plugin, uint32_t index, bool is_input, clap_note_port_info* info);
};

struct clap_host_note_ports {
  uint32_t (*supported_dialects)(const clap_host* host);
  void (*rescan)(const clap_host* host, uint32_t flags);
};

inline constexpr char CLAP_EXT_PARAMS[] = "clap.params";
// Each constant is one bit and a parameter may combine several: stepped and automatable give 1 +
// 32 = 33.
enum : uint32_t {
  CLAP_PARAM_IS_STEPPED = 1 << 0,
  CLAP_PARAM_IS_PERIODIC = 1 << 1,
  CLAP_PARAM_IS_HIDDEN = 1 << 2,
  CLAP_PARAM_IS_READONLY = 1 << 3,
  CLAP_PARAM_IS_BYPASS = 1 << 4,
  CLAP_PARAM_IS_AUTOMATABLE = 1 << 5,
  CLAP_PARAM_IS_MODULATABLE = 1 << 10,
  CLAP_PARAM_REQUIRES_PROCESS = 1 << 15,
  CLAP_PARAM_IS_ENUM = 1 << 16,
};
enum : uint32_t {
  CLAP_PARAM_RESCAN_VALUES = 1 << 0,
  CLAP_PARAM_RESCAN_TEXT = 1 << 1,
  CLAP_PARAM_RESCAN_INFO = 1 << 2,
  CLAP_PARAM_RESCAN_ALL = 1 << 3,
};

struct clap_param_info {
  clap_id id;
  uint32_t flags;
  void* cookie;
  char name[CLAP_NAME_SIZE];
  char module[CLAP_PATH_SIZE];
  double min_value;
  double max_value;
  double default_value;
};

struct clap_plugin_params {
  uint32_t (*count)(const clap_plugin* plugin);
  bool (*get_info)(const clap_plugin* plugin, uint32_t param_index, clap_param_info* info);
  bool (*get_value)(const clap_plugin* plugin, clap_id param_id, double* out_value);
  // out_capacity is the full size of out, including the byte for the terminating zero, so text
  // must be cut to out_capacity - 1 bytes.
  bool (*value_to_text)(const clap_plugin* plugin, clap_id param_id, double value, char* out,
                        uint32_t out_capacity);
  bool (*text_to_value)(const clap_plugin* plugin, clap_id param_id, const char* text,
                        double* out_value);
  // Carries parameter changes when no process call does, for example while the plug-in is
  // inactive. It must not run at the same time as process.
  void (*flush)(const clap_plugin* plugin, const clap_input_events* in,
                const clap_output_events* out);
};

struct clap_host_params {
  void (*rescan)(const clap_host* host, uint32_t flags);
  void (*clear)(const clap_host* host, clap_id param_id, uint32_t flags);
  // Asks for a flush or process call, so that changes made in the plug-in reach the host even when
  // audio is idle.
  void (*request_flush)(const clap_host* host);
};

inline constexpr char CLAP_EXT_STATE[] = "clap.state";

struct clap_plugin_state {
  bool (*save)(const clap_plugin* plugin, const clap_ostream* stream);
  bool (*load)(const clap_plugin* plugin, const clap_istream* stream);
};

struct clap_host_state {
  void (*mark_dirty)(const clap_host* host);
};

struct clap_plugin_state_context {
  bool (*save)(const clap_plugin* plugin, const clap_ostream* stream, uint32_t context_type);
  bool (*load)(const clap_plugin* plugin, const clap_istream* stream, uint32_t context_type);
};

inline constexpr char CLAP_EXT_LATENCY[] = "clap.latency";

struct clap_plugin_latency {
  // Counted in samples. When the value changes, clap_host_latency.changed tells the host to ask
  // again.
  uint32_t (*get)(const clap_plugin* plugin);
};

struct clap_host_latency {
  void (*changed)(const clap_host* host);
};

inline constexpr char CLAP_EXT_TAIL[] = "clap.tail";

struct clap_plugin_tail {
  uint32_t (*get)(const clap_plugin* plugin);
};

struct clap_host_tail {
  void (*changed)(const clap_host* host);
};

inline constexpr char CLAP_EXT_RENDER[] = "clap.render";
enum : int32_t {
  CLAP_RENDER_REALTIME = 0,
  CLAP_RENDER_OFFLINE = 1,
};

struct clap_plugin_render {
  bool (*has_hard_realtime_requirement)(const clap_plugin* plugin);
  bool (*set)(const clap_plugin* plugin, int32_t mode);
};

inline constexpr char CLAP_EXT_THREAD_CHECK[] = "clap.thread-check";

struct clap_host_thread_check {
  bool (*is_main_thread)(const clap_host* host);
  bool (*is_audio_thread)(const clap_host* host);
};

inline constexpr char CLAP_EXT_LOG[] = "clap.log";
// The numbers rise with severity up to CLAP_LOG_FATAL; the last two say who broke the rules rather
// than how bad it is.
enum : int32_t {
  CLAP_LOG_DEBUG = 0,
  CLAP_LOG_INFO = 1,
  CLAP_LOG_WARNING = 2,
  CLAP_LOG_ERROR = 3,
  CLAP_LOG_FATAL = 4,
  CLAP_LOG_HOST_MISBEHAVING = 5,
  CLAP_LOG_PLUGIN_MISBEHAVING = 6,
};

struct clap_host_log {
  void (*log)(const clap_host* host, int32_t severity, const char* msg);
};

inline constexpr char CLAP_EXT_GUI[] = "clap.gui";
inline constexpr char CLAP_WINDOW_API_X11[] = "x11";
inline constexpr char CLAP_WINDOW_API_WAYLAND[] = "wayland";
inline constexpr char CLAP_WINDOW_API_WIN32[] = "win32";
inline constexpr char CLAP_WINDOW_API_COCOA[] = "cocoa";

using clap_xwnd = unsigned long;

// api decides which union member is valid, and has to be compared as text first. The members share
// one 8-byte slot at offset 8.
struct clap_window {
  const char* api;
  union {
    clap_xwnd x11;
    void* cocoa;
    void* win32;
    void* ptr;
  };
};

// The ratio fields count only when preserve_aspect_ratio is true; 16 and 9 there keep the window
// at 16:9.
struct clap_gui_resize_hints {
  bool can_resize_horizontally;
  bool can_resize_vertically;
  bool preserve_aspect_ratio;
  uint32_t aspect_ratio_width;
  uint32_t aspect_ratio_height;
};

// create comes first and destroy last. In between, an embedded window gets its scale, its size and
// set_parent before show, while a floating one uses set_transient and suggest_title instead.
struct clap_plugin_gui {
  bool (*is_api_supported)(const clap_plugin* plugin, const char* api, bool is_floating);
  bool (*get_preferred_api)(const clap_plugin* plugin, const char** api, bool* is_floating);
  bool (*create)(const clap_plugin* plugin, const char* api, bool is_floating);
  void (*destroy)(const clap_plugin* plugin);
  bool (*set_scale)(const clap_plugin* plugin, double scale);
  bool (*get_size)(const clap_plugin* plugin, uint32_t* width, uint32_t* height);
  bool (*can_resize)(const clap_plugin* plugin);
  bool (*get_resize_hints)(const clap_plugin* plugin, clap_gui_resize_hints* hints);
  // width and height are read and then overwritten with a size the plug-in can take, so set_size
  // can follow with one that fits.
  bool (*adjust_size)(const clap_plugin* plugin, uint32_t* width, uint32_t* height);
  bool (*set_size)(const clap_plugin* plugin, uint32_t width, uint32_t height);
  bool (*set_parent)(const clap_plugin* plugin, const clap_window* window);
  bool (*set_transient)(const clap_plugin* plugin, const clap_window* window);
  void (*suggest_title)(const clap_plugin* plugin, const char* title);
  bool (*show)(const clap_plugin* plugin);
  bool (*hide)(const clap_plugin* plugin);
};

struct clap_host_gui {
  void (*resize_hints_changed)(const clap_host* host);
  bool (*request_resize)(const clap_host* host, uint32_t width, uint32_t height);
  bool (*request_show)(const clap_host* host);
  bool (*request_hide)(const clap_host* host);
  // If was_destroyed is true, the host answers with clap_plugin_gui.destroy, so the plug-in
  // releases its state there and not in this call.
  void (*closed)(const clap_host* host, bool was_destroyed);
};

inline constexpr char CLAP_EXT_TIMER_SUPPORT[] = "clap.timer-support";

struct clap_plugin_timer_support {
  // One callback serves all timers, so timer_id has to be compared with the ids that
  // register_timer gave out.
  void (*on_timer)(const clap_plugin* plugin, clap_id timer_id);
};

struct clap_host_timer_support {
  // The host picks the id and writes it through timer_id; keep it, since unregister_timer needs
  // it.
  bool (*register_timer)(const clap_host* host, uint32_t period_ms, clap_id* timer_id);
  bool (*unregister_timer)(const clap_host* host, clap_id timer_id);
};

inline constexpr char CLAP_EXT_POSIX_FD_SUPPORT[] = "clap.posix-fd-support";
// Bits that serve both ways: in register_fd they select the events to watch, in on_fd they report
// those that occurred. Reading and writing together are 3.
enum : uint32_t {
  CLAP_POSIX_FD_READ = 1 << 0,
  CLAP_POSIX_FD_WRITE = 1 << 1,
  CLAP_POSIX_FD_ERROR = 1 << 2,
};

struct clap_plugin_posix_fd_support {
  void (*on_fd)(const clap_plugin* plugin, int fd, uint32_t flags);
};

struct clap_host_posix_fd_support {
  // The descriptor is its own key: modify_fd and unregister_fd take the same fd. Unregister before
  // closing it, because the system may give the number to another file.
  bool (*register_fd)(const clap_host* host, int fd, uint32_t flags);
  bool (*modify_fd)(const clap_host* host, int fd, uint32_t flags);
  bool (*unregister_fd)(const clap_host* host, int fd);
};

// ---- presets -------------------------------------------------------------------------------

inline constexpr char CLAP_EXT_PRESET_LOAD[] = "clap.preset-load/2";
// The draft id names the same record, so a plug-in that answers to both ids serves hosts that ask
// for either.
inline constexpr char CLAP_EXT_PRESET_LOAD_COMPAT[] = "clap.preset-load.draft/2";
inline constexpr char CLAP_PRESET_DISCOVERY_FACTORY_ID[] = "clap.preset-discovery-factory/2";
inline constexpr char CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT[] =
    "clap.preset-discovery-factory/draft-2";

// Plain numbers for a single choice, unlike the flags below, which combine: factory and demo
// content give 1 + 4 = 5.
enum : uint32_t {
  CLAP_PRESET_DISCOVERY_LOCATION_FILE = 0,
  CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN = 1,
};
enum : uint32_t {
  CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT = 1 << 0,
  CLAP_PRESET_DISCOVERY_IS_USER_CONTENT = 1 << 1,
  CLAP_PRESET_DISCOVERY_IS_DEMO_CONTENT = 1 << 2,
  CLAP_PRESET_DISCOVERY_IS_FAVORITE = 1 << 3,
};

// For a preset inside the plug-in, location is null and load_key alone selects it; for a file,
// location is the path and load_key picks one preset when the file holds several.
struct clap_plugin_preset_load {
  bool (*from_location)(const clap_plugin* plugin, uint32_t location_kind, const char* location,
                        const char* load_key);
};

struct clap_host_preset_load {
  void (*on_error)(const clap_host* host, uint32_t location_kind, const char* location,
                   const char* load_key, int32_t os_error, const char* msg);
  void (*loaded)(const clap_host* host, uint32_t location_kind, const char* location,
                 const char* load_key);
};

struct clap_universal_plugin_id {
  const char* abi;  // "clap"
  const char* id;
};

// A preset is described by a run of calls: begin_preset opens it, and the calls that follow apply
// to it until the next begin_preset.
struct clap_preset_discovery_metadata_receiver {
  void* receiver_data;
  void (*on_error)(const clap_preset_discovery_metadata_receiver* receiver, int32_t os_error,
                   const char* error_message);
  // load_key tells apart presets in one file and later goes to from_location. A false result asks
  // the provider to stop.
  bool (*begin_preset)(const clap_preset_discovery_metadata_receiver* receiver, const char* name,
                       const char* load_key);
  void (*add_plugin_id)(const clap_preset_discovery_metadata_receiver* receiver,
                        const clap_universal_plugin_id* plugin_id);
  void (*set_soundpack_id)(const clap_preset_discovery_metadata_receiver* receiver,
                           const char* soundpack_id);
  void (*set_flags)(const clap_preset_discovery_metadata_receiver* receiver, uint32_t flags);
  void (*add_creator)(const clap_preset_discovery_metadata_receiver* receiver, const char* creator);
  void (*set_description)(const clap_preset_discovery_metadata_receiver* receiver,
                          const char* description);
  void (*set_timestamps)(const clap_preset_discovery_metadata_receiver* receiver,
                         clap_timestamp creation_time, clap_timestamp modification_time);
  void (*add_feature)(const clap_preset_discovery_metadata_receiver* receiver, const char* feature);
  void (*add_extra_info)(const clap_preset_discovery_metadata_receiver* receiver, const char* key,
                         const char* value);
};

struct clap_preset_discovery_filetype {
  const char* name;
  const char* description;
  const char* file_extension;
};

struct clap_preset_discovery_location {
  uint32_t flags;
  const char* name;
  uint32_t kind;
  const char* location;  // null for presets inside the plug-in
};

struct clap_preset_discovery_soundpack {
  uint32_t flags;
  const char* id;
  const char* name;
  const char* description;
  const char* homepage_url;
  const char* vendor;
  const char* image_path;
  clap_timestamp release_timestamp;
};

struct clap_preset_discovery_provider_descriptor {
  clap::clap_version clap_version;
  const char* id;
  const char* name;
  const char* vendor;
};

// init is where the provider declares its file types, locations and sound packs to the indexer;
// get_metadata is called afterwards, for a file or for the plug-in's own presets.
struct clap_preset_discovery_provider {
  const clap_preset_discovery_provider_descriptor* desc;
  void* provider_data;
  bool (*init)(const clap_preset_discovery_provider* provider);
  void (*destroy)(const clap_preset_discovery_provider* provider);
  bool (*get_metadata)(const clap_preset_discovery_provider* provider, uint32_t location_kind,
                       const char* location,
                       const clap_preset_discovery_metadata_receiver* metadata_receiver);
  const void* (*get_extension)(const clap_preset_discovery_provider* provider,
                               const char* extension_id);
};

// Passed to create, and kept by the provider so that init can call the declare functions, since
// init receives only the provider.
struct clap_preset_discovery_indexer {
  clap::clap_version clap_version;
  const char* name;
  const char* vendor;
  const char* url;
  const char* version;
  void* indexer_data;
  bool (*declare_filetype)(const clap_preset_discovery_indexer* indexer,
                           const clap_preset_discovery_filetype* filetype);
  bool (*declare_location)(const clap_preset_discovery_indexer* indexer,
                           const clap_preset_discovery_location* location);
  bool (*declare_soundpack)(const clap_preset_discovery_indexer* indexer,
                            const clap_preset_discovery_soundpack* soundpack);
  const void* (*get_extension)(const clap_preset_discovery_indexer* indexer,
                               const char* extension_id);
};

struct clap_preset_discovery_factory {
  uint32_t (*count)(const clap_preset_discovery_factory* factory);
  const clap_preset_discovery_provider_descriptor* (*get_descriptor)(
      const clap_preset_discovery_factory* factory, uint32_t index);
  const clap_preset_discovery_provider* (*create)(const clap_preset_discovery_factory* factory,
                                                  const clap_preset_discovery_indexer* indexer,
                                                  const char* provider_id);
};

}  // extern "C"

// ---- layout --------------------------------------------------------------------------------

#define CLAP_LAYOUT(record, size, align) \
  static_assert(sizeof(record) == (size) && alignof(record) == (align), #record)
// Size alone would miss two pointers that changed places, so offsets are checked too. The #
// operators put the names in the message, as in clap_host.name.
#define CLAP_AT(record, field, offset) \
  static_assert(offsetof(record, field) == (offset), #record "." #field)

CLAP_LAYOUT(clap_version, 12, 4);
CLAP_AT(clap_version, minor, 4);
CLAP_AT(clap_version, revision, 8);
// 12 bytes of version, 4 of padding and three pointers of 8 make 40.
CLAP_LAYOUT(clap_plugin_entry, 40, 8);
CLAP_AT(clap_plugin_entry, init, 16);
CLAP_AT(clap_plugin_entry, deinit, 24);
CLAP_AT(clap_plugin_entry, get_factory, 32);
CLAP_LAYOUT(clap_plugin_factory, 24, 8);
CLAP_AT(clap_plugin_factory, get_plugin_descriptor, 8);
CLAP_AT(clap_plugin_factory, create_plugin, 16);
CLAP_LAYOUT(clap_plugin_descriptor, 88, 8);
CLAP_AT(clap_plugin_descriptor, id, 16);
CLAP_AT(clap_plugin_descriptor, name, 24);
CLAP_AT(clap_plugin_descriptor, vendor, 32);
CLAP_AT(clap_plugin_descriptor, url, 40);
CLAP_AT(clap_plugin_descriptor, manual_url, 48);
CLAP_AT(clap_plugin_descriptor, support_url, 56);
CLAP_AT(clap_plugin_descriptor, version, 64);
CLAP_AT(clap_plugin_descriptor, description, 72);
CLAP_AT(clap_plugin_descriptor, features, 80);
CLAP_LAYOUT(clap_host, 88, 8);
CLAP_AT(clap_host, host_data, 16);
CLAP_AT(clap_host, name, 24);
CLAP_AT(clap_host, vendor, 32);
CLAP_AT(clap_host, url, 40);
CLAP_AT(clap_host, version, 48);
CLAP_AT(clap_host, get_extension, 56);
CLAP_AT(clap_host, request_restart, 64);
CLAP_AT(clap_host, request_process, 72);
CLAP_AT(clap_host, request_callback, 80);
CLAP_LAYOUT(clap_plugin, 96, 8);
CLAP_AT(clap_plugin, plugin_data, 8);
CLAP_AT(clap_plugin, init, 16);
CLAP_AT(clap_plugin, destroy, 24);
CLAP_AT(clap_plugin, activate, 32);
CLAP_AT(clap_plugin, deactivate, 40);
CLAP_AT(clap_plugin, start_processing, 48);
CLAP_AT(clap_plugin, stop_processing, 56);
CLAP_AT(clap_plugin, reset, 64);
CLAP_AT(clap_plugin, process, 72);
CLAP_AT(clap_plugin, get_extension, 80);
CLAP_AT(clap_plugin, on_main_thread, 88);
// The two 32-bit counts at 40 and 44 share one 8-byte slot, so in_events needs no padding;
// frames_count does need 4 bytes after it to align transport at 16.
CLAP_LAYOUT(clap_process, 64, 8);
CLAP_AT(clap_process, frames_count, 8);
CLAP_AT(clap_process, transport, 16);
CLAP_AT(clap_process, audio_inputs, 24);
CLAP_AT(clap_process, audio_outputs, 32);
CLAP_AT(clap_process, audio_inputs_count, 40);
CLAP_AT(clap_process, audio_outputs_count, 44);
CLAP_AT(clap_process, in_events, 48);
CLAP_AT(clap_process, out_events, 56);
CLAP_LAYOUT(clap_audio_buffer, 32, 8);
CLAP_AT(clap_audio_buffer, data64, 8);
CLAP_AT(clap_audio_buffer, channel_count, 16);
CLAP_AT(clap_audio_buffer, latency, 20);
CLAP_AT(clap_audio_buffer, constant_mask, 24);
CLAP_LAYOUT(clap_event_header, 16, 4);
CLAP_AT(clap_event_header, time, 4);
CLAP_AT(clap_event_header, space_id, 8);
CLAP_AT(clap_event_header, type, 10);
CLAP_AT(clap_event_header, flags, 12);
// key ends at 26, and velocity, a double, moves up to the next multiple of 8, which is 32.
CLAP_LAYOUT(clap_event_note, 40, 8);
CLAP_AT(clap_event_note, note_id, 16);
CLAP_AT(clap_event_note, port_index, 20);
CLAP_AT(clap_event_note, channel, 22);
CLAP_AT(clap_event_note, key, 24);
CLAP_AT(clap_event_note, velocity, 32);
CLAP_LAYOUT(clap_event_note_expression, 40, 8);
CLAP_AT(clap_event_note_expression, expression_id, 16);
CLAP_AT(clap_event_note_expression, note_id, 20);
CLAP_AT(clap_event_note_expression, port_index, 24);
CLAP_AT(clap_event_note_expression, channel, 26);
CLAP_AT(clap_event_note_expression, key, 28);
CLAP_AT(clap_event_note_expression, value, 32);
// Padding appears twice: 4 bytes after param_id to align cookie at 24, and 6 after key, which ends
// at 42, to align value at 48.
CLAP_LAYOUT(clap_event_param_value, 56, 8);
CLAP_AT(clap_event_param_value, param_id, 16);
CLAP_AT(clap_event_param_value, cookie, 24);
CLAP_AT(clap_event_param_value, note_id, 32);
CLAP_AT(clap_event_param_value, port_index, 36);
CLAP_AT(clap_event_param_value, channel, 38);
CLAP_AT(clap_event_param_value, key, 40);
CLAP_AT(clap_event_param_value, value, 48);
CLAP_LAYOUT(clap_event_param_mod, 56, 8);
CLAP_AT(clap_event_param_mod, amount, 48);
// With no 8-byte field the alignment is 4, so the total stays at 16 + 4 = 20 and is not rounded up
// to 24.
CLAP_LAYOUT(clap_event_param_gesture, 20, 4);
CLAP_AT(clap_event_param_gesture, param_id, 16);
CLAP_LAYOUT(clap_event_transport, 104, 8);
CLAP_AT(clap_event_transport, flags, 16);
CLAP_AT(clap_event_transport, song_pos_beats, 24);
CLAP_AT(clap_event_transport, song_pos_seconds, 32);
CLAP_AT(clap_event_transport, tempo, 40);
CLAP_AT(clap_event_transport, tempo_inc, 48);
CLAP_AT(clap_event_transport, loop_start_beats, 56);
CLAP_AT(clap_event_transport, loop_end_beats, 64);
CLAP_AT(clap_event_transport, loop_start_seconds, 72);
CLAP_AT(clap_event_transport, loop_end_seconds, 80);
CLAP_AT(clap_event_transport, bar_start, 88);
CLAP_AT(clap_event_transport, bar_number, 96);
CLAP_AT(clap_event_transport, tsig_num, 100);
CLAP_AT(clap_event_transport, tsig_denom, 102);
CLAP_LAYOUT(clap_event_midi, 24, 4);
CLAP_AT(clap_event_midi, port_index, 16);
CLAP_AT(clap_event_midi, data, 18);
// size ends at 36, but the pointer makes the alignment 8, so 4 bytes of tail padding bring the
// record to 40.
CLAP_LAYOUT(clap_event_midi_sysex, 40, 8);
CLAP_AT(clap_event_midi_sysex, buffer, 24);
CLAP_AT(clap_event_midi_sysex, size, 32);
CLAP_LAYOUT(clap_event_midi2, 36, 4);
CLAP_AT(clap_event_midi2, data, 20);
CLAP_LAYOUT(clap_input_events, 24, 8);
CLAP_AT(clap_input_events, size, 8);
CLAP_AT(clap_input_events, get, 16);
CLAP_LAYOUT(clap_output_events, 16, 8);
CLAP_AT(clap_output_events, try_push, 8);
CLAP_LAYOUT(clap_istream, 16, 8);
CLAP_AT(clap_istream, read, 8);
CLAP_LAYOUT(clap_ostream, 16, 8);
CLAP_AT(clap_ostream, write, 8);
// name starts at 4 and fills 256 bytes, which puts flags at 260; channel_count ends at 268, so the
// pointer port_type moves to 272.
CLAP_LAYOUT(clap_audio_port_info, 288, 8);
CLAP_AT(clap_audio_port_info, name, 4);
CLAP_AT(clap_audio_port_info, flags, 260);
CLAP_AT(clap_audio_port_info, channel_count, 264);
CLAP_AT(clap_audio_port_info, port_type, 272);
CLAP_AT(clap_audio_port_info, in_place_pair, 280);
CLAP_LAYOUT(clap_plugin_audio_ports, 16, 8);
CLAP_LAYOUT(clap_host_audio_ports, 16, 8);
CLAP_LAYOUT(clap_note_port_info, 268, 4);
CLAP_AT(clap_note_port_info, supported_dialects, 4);
CLAP_AT(clap_note_port_info, preferred_dialect, 8);
CLAP_AT(clap_note_port_info, name, 12);
CLAP_LAYOUT(clap_plugin_note_ports, 16, 8);
CLAP_LAYOUT(clap_host_note_ports, 16, 8);
// Two 4-byte fields and a pointer take 16 bytes, name runs to 272 and module to 1296, and three
// doubles end the record at 1320.
CLAP_LAYOUT(clap_param_info, 1320, 8);
CLAP_AT(clap_param_info, flags, 4);
CLAP_AT(clap_param_info, cookie, 8);
CLAP_AT(clap_param_info, name, 16);
CLAP_AT(clap_param_info, module, 272);
CLAP_AT(clap_param_info, min_value, 1296);
CLAP_AT(clap_param_info, max_value, 1304);
CLAP_AT(clap_param_info, default_value, 1312);
CLAP_LAYOUT(clap_plugin_params, 48, 8);
CLAP_AT(clap_plugin_params, get_info, 8);
CLAP_AT(clap_plugin_params, get_value, 16);
CLAP_AT(clap_plugin_params, value_to_text, 24);
CLAP_AT(clap_plugin_params, text_to_value, 32);
CLAP_AT(clap_plugin_params, flush, 40);
CLAP_LAYOUT(clap_host_params, 24, 8);
CLAP_AT(clap_host_params, clear, 8);
CLAP_AT(clap_host_params, request_flush, 16);
CLAP_LAYOUT(clap_plugin_state, 16, 8);
CLAP_AT(clap_plugin_state, load, 8);
CLAP_LAYOUT(clap_host_state, 8, 8);
CLAP_LAYOUT(clap_plugin_state_context, 16, 8);
CLAP_AT(clap_plugin_state_context, load, 8);
CLAP_LAYOUT(clap_plugin_latency, 8, 8);
CLAP_LAYOUT(clap_host_latency, 8, 8);
CLAP_LAYOUT(clap_plugin_tail, 8, 8);
CLAP_LAYOUT(clap_host_tail, 8, 8);
CLAP_LAYOUT(clap_plugin_render, 16, 8);
CLAP_AT(clap_plugin_render, set, 8);
CLAP_LAYOUT(clap_host_thread_check, 16, 8);
CLAP_AT(clap_host_thread_check, is_audio_thread, 8);
CLAP_LAYOUT(clap_host_log, 8, 8);
CLAP_LAYOUT(clap_window, 16, 8);
CLAP_AT(clap_window, x11, 8);
// Three one-byte bools take offsets 0 to 2, and one byte of padding aligns the first ratio field
// at 4.
CLAP_LAYOUT(clap_gui_resize_hints, 12, 4);
CLAP_AT(clap_gui_resize_hints, can_resize_vertically, 1);
CLAP_AT(clap_gui_resize_hints, preserve_aspect_ratio, 2);
CLAP_AT(clap_gui_resize_hints, aspect_ratio_width, 4);
CLAP_AT(clap_gui_resize_hints, aspect_ratio_height, 8);
// A table of function pointers has no padding: 15 entries of 8 bytes give 120. A new entry, even
// at the end, breaks this check.
CLAP_LAYOUT(clap_plugin_gui, 120, 8);
CLAP_AT(clap_plugin_gui, get_preferred_api, 8);
CLAP_AT(clap_plugin_gui, create, 16);
CLAP_AT(clap_plugin_gui, destroy, 24);
CLAP_AT(clap_plugin_gui, set_scale, 32);
CLAP_AT(clap_plugin_gui, get_size, 40);
CLAP_AT(clap_plugin_gui, can_resize, 48);
CLAP_AT(clap_plugin_gui, get_resize_hints, 56);
CLAP_AT(clap_plugin_gui, adjust_size, 64);
CLAP_AT(clap_plugin_gui, set_size, 72);
CLAP_AT(clap_plugin_gui, set_parent, 80);
CLAP_AT(clap_plugin_gui, set_transient, 88);
CLAP_AT(clap_plugin_gui, suggest_title, 96);
CLAP_AT(clap_plugin_gui, show, 104);
CLAP_AT(clap_plugin_gui, hide, 112);
CLAP_LAYOUT(clap_host_gui, 40, 8);
CLAP_AT(clap_host_gui, request_resize, 8);
CLAP_AT(clap_host_gui, request_show, 16);
CLAP_AT(clap_host_gui, request_hide, 24);
CLAP_AT(clap_host_gui, closed, 32);
CLAP_LAYOUT(clap_plugin_timer_support, 8, 8);
CLAP_LAYOUT(clap_host_timer_support, 16, 8);
CLAP_AT(clap_host_timer_support, unregister_timer, 8);
CLAP_LAYOUT(clap_plugin_posix_fd_support, 8, 8);
CLAP_LAYOUT(clap_host_posix_fd_support, 24, 8);
CLAP_AT(clap_host_posix_fd_support, modify_fd, 8);
CLAP_AT(clap_host_posix_fd_support, unregister_fd, 16);
CLAP_LAYOUT(clap_plugin_preset_load, 8, 8);
CLAP_LAYOUT(clap_host_preset_load, 16, 8);
CLAP_AT(clap_host_preset_load, loaded, 8);
CLAP_LAYOUT(clap_universal_plugin_id, 16, 8);
CLAP_AT(clap_universal_plugin_id, id, 8);
CLAP_LAYOUT(clap_preset_discovery_factory, 24, 8);
CLAP_AT(clap_preset_discovery_factory, get_descriptor, 8);
CLAP_AT(clap_preset_discovery_factory, create, 16);
CLAP_LAYOUT(clap_preset_discovery_provider_descriptor, 40, 8);
CLAP_AT(clap_preset_discovery_provider_descriptor, id, 16);
CLAP_AT(clap_preset_discovery_provider_descriptor, name, 24);
CLAP_AT(clap_preset_discovery_provider_descriptor, vendor, 32);
CLAP_LAYOUT(clap_preset_discovery_provider, 48, 8);
CLAP_AT(clap_preset_discovery_provider, provider_data, 8);
CLAP_AT(clap_preset_discovery_provider, init, 16);
CLAP_AT(clap_preset_discovery_provider, destroy, 24);
CLAP_AT(clap_preset_discovery_provider, get_metadata, 32);
CLAP_AT(clap_preset_discovery_provider, get_extension, 40);
// 16 bytes for version and padding, then nine pointers, give 88, the same sum as for clap_host.
CLAP_LAYOUT(clap_preset_discovery_indexer, 88, 8);
CLAP_AT(clap_preset_discovery_indexer, name, 16);
CLAP_AT(clap_preset_discovery_indexer, vendor, 24);
CLAP_AT(clap_preset_discovery_indexer, url, 32);
CLAP_AT(clap_preset_discovery_indexer, version, 40);
CLAP_AT(clap_preset_discovery_indexer, indexer_data, 48);
CLAP_AT(clap_preset_discovery_indexer, declare_filetype, 56);
CLAP_AT(clap_preset_discovery_indexer, declare_location, 64);
CLAP_AT(clap_preset_discovery_indexer, declare_soundpack, 72);
CLAP_AT(clap_preset_discovery_indexer, get_extension, 80);
CLAP_LAYOUT(clap_preset_discovery_metadata_receiver, 88, 8);
CLAP_AT(clap_preset_discovery_metadata_receiver, on_error, 8);
CLAP_AT(clap_preset_discovery_metadata_receiver, begin_preset, 16);
CLAP_AT(clap_preset_discovery_metadata_receiver, add_plugin_id, 24);
CLAP_AT(clap_preset_discovery_metadata_receiver, set_soundpack_id, 32);
CLAP_AT(clap_preset_discovery_metadata_receiver, set_flags, 40);
CLAP_AT(clap_preset_discovery_metadata_receiver, add_creator, 48);
CLAP_AT(clap_preset_discovery_metadata_receiver, set_description, 56);
CLAP_AT(clap_preset_discovery_metadata_receiver, set_timestamps, 64);
CLAP_AT(clap_preset_discovery_metadata_receiver, add_feature, 72);
CLAP_AT(clap_preset_discovery_metadata_receiver, add_extra_info, 80);
CLAP_LAYOUT(clap_preset_discovery_filetype, 24, 8);
CLAP_AT(clap_preset_discovery_filetype, description, 8);
CLAP_AT(clap_preset_discovery_filetype, file_extension, 16);
// Both 32-bit fields are followed by a pointer, so each costs 8 bytes: 4 * 8 = 32.
CLAP_LAYOUT(clap_preset_discovery_location, 32, 8);
CLAP_AT(clap_preset_discovery_location, name, 8);
CLAP_AT(clap_preset_discovery_location, kind, 16);
CLAP_AT(clap_preset_discovery_location, location, 24);
// flags takes 8 bytes with its padding, the six pointers end at 56, and the 64-bit timestamp
// brings the total to 64.
CLAP_LAYOUT(clap_preset_discovery_soundpack, 64, 8);
CLAP_AT(clap_preset_discovery_soundpack, id, 8);
CLAP_AT(clap_preset_discovery_soundpack, name, 16);
CLAP_AT(clap_preset_discovery_soundpack, description, 24);
CLAP_AT(clap_preset_discovery_soundpack, homepage_url, 32);
CLAP_AT(clap_preset_discovery_soundpack, vendor, 40);
CLAP_AT(clap_preset_discovery_soundpack, image_path, 48);
CLAP_AT(clap_preset_discovery_soundpack, release_timestamp, 56);

#undef CLAP_LAYOUT
#undef CLAP_AT

}  // namespace clap

// NOLINTEND(readability-identifier-naming)
