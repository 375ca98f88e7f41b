#include "DroskFileInputStream.h"

#include <ios>

namespace drosk_platform {

FileInputStream::FileInputStream(const std::string &path) : std::istream(nullptr) {
  // The buffer exists only now, after the stream's base.
  rdbuf(&buffer_);
  if (!buffer_.file.open(path, "r")) setstate(std::ios_base::failbit);
}

FileInputStream::Buffer::int_type FileInputStream::Buffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (!file.isOpen()) return traits_type::eof();
  const std::size_t count = file.read(data_, sizeof data_);
  if (count == 0) {
    // The stream catches this and sets badbit, as it does for std::filebuf.
    if (file.errorIndicator() != 0) throw std::ios_base::failure("the file could not be read");
    return traits_type::eof();
  }
  setg(data_, data_, data_ + count);
  return traits_type::to_int_type(*gptr());
}

}  // namespace drosk_platform
