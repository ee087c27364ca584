// Direct calls into a host stream's table, as the interface layer makes them.
#pragma once

#include <cstdint>

#include "vst3/abi.h"

namespace heddle::stream {

// Seek modes of IBStream::seek.
inline constexpr int32_t kIBSeekSet = 0;
inline constexpr int32_t kIBSeekCur = 1;
inline constexpr int32_t kIBSeekEnd = 2;

vst3::tresult StreamRead(vst3::IBStream* stream, void* buffer, int32_t num_bytes,
                         int32_t* num_bytes_read);
vst3::tresult StreamWrite(vst3::IBStream* stream, void* buffer, int32_t num_bytes,
                          int32_t* num_bytes_written);
vst3::tresult StreamSeek(vst3::IBStream* stream, int64_t pos, int32_t mode, int64_t* result);
vst3::tresult StreamTell(vst3::IBStream* stream, int64_t* pos);

}  // namespace heddle::stream
