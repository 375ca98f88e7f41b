// A raw file as the decoder reads it, from the descriptor the road opened:
// the file's own bytes, read as the decoder asks for them. A DNG (see
// dng_for_decoder.h) is read with the header naming the directory the road
// wrote, and that directory (and a raw image gathered from tiles) after the
// file's bytes, held in memory; a camera's own format as it is, with no
// tail and the header's offset its own. The decoder reads the file's
// samples in place, so no copy of the whole file is held while it makes the
// raw image of them.
#pragma once

#include <libraw/libraw_datastream.h>

#include <array>
#include <cstdint>
#include <vector>

namespace korvel {

class RawStream : public LibRaw_abstract_datastream {
 public:
  // The file open as `fd` (which stays open while the stream is read), of
  // `file_size` bytes,
  // read with the header's first-directory offset (bytes 4 to 7) as
  // `first_directory` and the bytes `tail` after its end.
  RawStream(int fd, std::uint64_t file_size, std::array<std::uint8_t, 4> first_directory,
            std::vector<std::uint8_t> tail);
  RawStream(const RawStream &) = delete;
  RawStream &operator=(const RawStream &) = delete;

  // The bytes held, freed once the decoder has read what it needs, and the
  // file let go (it may be closed); later reads find the end of the file.
  void release();

  int valid() override { return 1; }
  int read(void *out, size_t size, size_t count) override;
  int seek(INT64 offset, int whence) override;
  INT64 tell() override { return static_cast<INT64>(at_); }
  INT64 size() override { return static_cast<INT64>(size_); }
  int get_char() override;
  char *gets(char *out, int size) override;
  int scanf_one(const char *format, void *value) override;
  int eof() override { return at_ >= size_ ? 1 : 0; }
  void *make_jas_stream() override { return nullptr; }

 private:
  // Copies up to `count` bytes from `at` on into `out`; returns how many.
  std::size_t copy(std::uint8_t *out, std::uint64_t at, std::size_t count);
  // Reads the file's bytes from `at` on into `out` with the header's
  // offset in place; returns how many it read.
  std::size_t read_file(std::uint8_t *out, std::uint64_t at, std::size_t count);
  bool in_window(std::uint64_t at, std::size_t count) const;
  void fill_window(std::uint64_t at);

  int fd_;
  std::uint64_t file_size_, size_;
  std::array<std::uint8_t, 4> first_directory_;
  std::vector<std::uint8_t> tail_;
  std::uint64_t at_ = 0;
  // A window of the file the decoder reads byte by byte from.
  std::vector<std::uint8_t> window_;
  std::uint64_t window_at_ = 0;
};

}  // namespace korvel
