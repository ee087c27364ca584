// Direct calls into a host stream's table, as the interface layer makes them.
#pragma once

#include <cstdint>

#include "vst3/abi.h"

namespace heddle::stream {

// Seek modes of IBStream::seek.
inline constexpr int32_t kIBSeekSet = 0;
inline constexpr int32_t kIBSeekCur = 1;
inline constexpr int32_t kIBSeekEnd = 2;

vst3::tresult stream_read(vst3::IBStream* stream, void* buffer, int32_t numBytes,
                          int32_t* numBytesRead);
vst3::tresult stream_write(vst3::IBStream* stream, void* buffer, int32_t numBytes,
                           int32_t* numBytesWritten);
vst3::tresult stream_seek(vst3::IBStream* stream, int64_t pos, int32_t mode, int64_t* result);
vst3::tresult stream_tell(vst3::IBStream* stream, int64_t* pos);

}  // namespace heddle::stream
