#include "heddle/stream/host_stream.h"

namespace heddle::stream {

vst3::tresult stream_read(vst3::IBStream* stream, void* buffer, int32_t numBytes,
                          int32_t* numBytesRead) {
  return stream->vtbl->read(stream, buffer, numBytes, numBytesRead);
}

vst3::tresult stream_write(vst3::IBStream* stream, void* buffer, int32_t numBytes,
                           int32_t* numBytesWritten) {
  return stream->vtbl->write(stream, buffer, numBytes, numBytesWritten);
}

vst3::tresult stream_seek(vst3::IBStream* stream, int64_t pos, int32_t mode, int64_t* result) {
  return stream->vtbl->seek(stream, pos, mode, result);
}

vst3::tresult stream_tell(vst3::IBStream* stream, int64_t* pos) {
  return stream->vtbl->tell(stream, pos);
}

}  // namespace heddle::stream
