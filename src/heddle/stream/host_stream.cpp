/*
 * Forwards each stream operation to the matching entry of the host's function table, passing the
 * stream itself as the first argument. Arguments and result codes go through unchanged, and the
 * stream must not be null, because it is dereferenced at once.
 */
#include "heddle/stream/host_stream.h"

namespace heddle::stream {

vst3::tresult StreamRead(vst3::IBStream* stream, void* buffer, int32_t num_bytes,
                         int32_t* num_bytes_read) {
  return stream->vtbl->read(stream, buffer, num_bytes, num_bytes_read);
}

vst3::tresult StreamWrite(vst3::IBStream* stream, void* buffer, int32_t num_bytes,
                          int32_t* num_bytes_written) {
  return stream->vtbl->write(stream, buffer, num_bytes, num_bytes_written);
}

vst3::tresult StreamSeek(vst3::IBStream* stream, int64_t pos, int32_t mode, int64_t* result) {
  return stream->vtbl->seek(stream, pos, mode, result);
}

vst3::tresult StreamTell(vst3::IBStream* stream, int64_t* pos) {
  return stream->vtbl->tell(stream, pos);
}

}  // namespace heddle::stream
