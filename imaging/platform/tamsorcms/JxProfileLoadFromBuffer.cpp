#include <cstdint>

#include "JxStatusCode.h"
#include "jxLoadProfileBytes.h"

namespace jx_profile_load_from_buffer {

// An ICC header alone is 128 bytes.
constexpr std::uint32_t kLeastProfileBytes = 128;

}  // namespace jx_profile_load_from_buffer

// The caller hands over only an address, so the profile's own size field
// bounds the read; a size too small for a header or above the loaders'
// limit is refused before anything past the field is touched.
JxStatus JxProfileLoadFromBuffer(JxHandle context, const void *image, JxHandle *profile) {
  using namespace jx_profile_load_from_buffer;
  if (profile != nullptr) *profile = 0;
  if (image == nullptr || profile == nullptr) return kJxBadArgument;
  const auto *bytes = static_cast<const unsigned char *>(image);
  const std::uint32_t size = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                             (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
  if (size < kLeastProfileBytes || size > static_cast<std::uint32_t>(kJxMostProfileBytes)) return kJxNotAProfile;
  return jxLoadProfileBytes(context, bytes, size, profile);
}
