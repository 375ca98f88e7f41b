// A raw file as the decoder reads it, from the descriptor the road opened:
// the file's own bytes, read as the decoder asks for them. A DNG (see
// dng_for_decoder.h) is read with the header naming the directory the road
// wrote, and that directory (and a raw image gathered from tiles) after the
// file's bytes, held in memory; a camera's own format as it is, with no
// tail and the header's offset its own. The decoder reads the file's
// samples in place, so no copy of the whole file is held while it makes the
// raw image of them.
//
// The decoder reads what a file's header claims, and answers a read past
// the end of the file by going on with what its buffer held: a header of a
// file cut short, or one whose counts were damaged, leads it on through
// reads that come back empty at once, for as long as the claim says. The
// stream notes every byte asked for that the file does not hold, so that
// the road can refuse what was decoded of them, and ends the decoder's work
// where it can (`Stop`): its open (reading the header) once the header has
// sent it past the end, or made it read, more than any file's header does,
// and its unpack once what it asked for past the end cannot be the few
// bytes a decoder reads ahead (see `cut_short`).
//
// Some loaders decode in OpenMP loops, out of which an exception ends the
// process, on a team of one thread as on more: there the stream never
// ends the work nor tells the end of the file, and answers every read so
// that the loop ends with its picture (see `kPastEnd` and
// `answer_empty_reads`), noting what it made up for the road to refuse.
#pragma once

#include <libraw/libraw_datastream.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "raw_file.h"

namespace korvel {

class RawStream : public LibRaw_abstract_datastream {
 public:
  // What a read of the unpack that finds only part of what it asks stands
  // for. A camera's loader asks for what its picture needs (a block, a
  // row, the bytes its bit reader takes), so the rest is data the file
  // lacks. The pieces of a DNG were judged inside the file before the
  // decoder reads them, and the decoder's JPEG library fills its buffer
  // four kilobytes at a time, past the end of the last piece: the part it
  // finds is all there is to find.
  enum class PartReads { missing, buffered };

  // The file open as `fd` (which stays open while the stream is read), of
  // `file_size` bytes,
  // read with the header's first-directory offset (bytes 4 to 7) as
  // `first_directory` and the bytes `tail` after its end.
  RawStream(int fd, std::uint64_t file_size, std::array<std::uint8_t, 4> first_directory,
            std::vector<std::uint8_t> tail, PartReads part_reads);
  RawStream(const RawStream &) = delete;
  RawStream &operator=(const RawStream &) = delete;

  // The bytes held, freed once the decoder has read what it needs, and the
  // file let go (it may be closed); later reads find the end of the file.
  void release();

  // What the decoder is doing, which sets how far the stream lets it go.
  enum class Step { open, unpack };
  void begin(Step step);
  Step step() const { return step_; }

  // Why the stream ended the decoder's work, if it did.
  enum class Stop {
    none,
    past_end,  // it read past the end of the file more than its step allows
    endless,   // its open read more than any header needs
  };
  Stop stopped() const { return stopped_; }

  // The bytes the decoder asked for in the step that the file does not
  // hold, past its end (of reads that found part of what they asked, too,
  // unless they are `PartReads::buffered`).
  std::uint64_t bytes_missing() const { return missing_; }
  // The bytes the file gave the decoder's reads in the step.
  std::uint64_t bytes_found() const { return found_; }
  // Whether a read of the step found the end of the file.
  bool found_end() const { return reads_past_end_ > 0; }

  // What a decoder may read past the last byte of a whole file: its bit
  // readers fetch a byte or a word at a time, a word or two ahead of the
  // code they decode (the last code of a picture that ends with the file
  // sends them past it).
  static constexpr std::uint64_t kReadAhead = 64;
  // What the file goes on as, past its end, in the decoder's parallel
  // loops once the step is cut short: all ones. The loaders' bit readers
  // count a code's run of zero bits before they decode the rest of it, and
  // over zeros that run has no end; over ones every code is the shortest,
  // so that a loader fed past the end goes through the codes its picture
  // has left, and ends with its lines.
  static constexpr std::uint8_t kPastEnd = 0xFF;
  // Whether the step asked for data the file does not hold: more bytes past
  // its end than a bit reader reads ahead, or any byte of a read larger
  // than that (a loader's block or row, which its picture needs whole).
  bool cut_short() const { return missing_ > kReadAhead || larger_read_short_; }
  // What a loader of the decoder's parallel loops is answered when it
  // asks for no bytes: how many it is given (written to `out`), at the
  // position `at`. A loader may take an empty answer there for the end of
  // its data and throw out of its loop, which ends the process; the one
  // that knows the loader's reading answers for it. Unset, a read of no
  // bytes gets none.
  using EmptyReadAnswer = std::function<std::size_t(std::uint64_t at, std::uint8_t *out)>;
  void answer_empty_reads(EmptyReadAnswer answer) { answer_empty_read_ = std::move(answer); }
  // Whether an empty read of the step was given bytes: the loader had used
  // up its data before its picture, which its data do not decode as.
  bool read_past_its_data() const { return read_past_its_data_; }
  // For a loader that reads inside the decoder's OpenMP constructs outside
  // its parallel loops too: the CR3 loader reads its media header in a
  // critical section, out of which an exception ends the process as out
  // of a loop, and which no call of the OpenMP runtime tells apart from
  // the calling thread's own code. The stream never ends its unpack, nor
  // tells it the end of the file, and answers all its reads as in the
  // parallel loops, noting what it made up.
  void never_stop_the_unpack() { never_stop_unpack_ = true; }

  int valid() override { return 1; }
  int read(void *out, size_t size, size_t count) override;
  int seek(INT64 offset, int whence) override;
  INT64 tell() override { return static_cast<INT64>(at_); }
  INT64 size() override { return static_cast<INT64>(size_); }
  int get_char() override;
  char *gets(char *out, int size) override;
  int scanf_one(const char *format, void *value) override;
  int eof() override;

 private:
  // Copies up to `count` bytes from `at` on into `out`; returns how many.
  std::size_t copy(std::uint8_t *out, std::uint64_t at, std::size_t count);
  // Reads the file's bytes from `at` on into `out` with the header's
  // offset in place; returns how many it read.
  std::size_t read_file(std::uint8_t *out, std::uint64_t at, std::size_t count);
  bool in_window(std::uint64_t at, std::size_t count) const;
  void fill_window(std::uint64_t at);
  // Counts a read of `asked` bytes at the position of which `got` were
  // there, and ends the decoder's work when its step allows no more.
  // Returns how many bytes the read answers: in the decoder's parallel
  // loops, which the stream cannot end, the missing bytes as `kPastEnd`.
  std::size_t account(std::uint8_t *out, std::size_t asked, std::size_t got);
  // Whether a read of `asked` bytes is answered at all. One of more than
  // the whole file, and more than a loader's buffer for a block of a
  // small file, is of no data the file holds: its count overflowed, or was
  // read from a damaged header, and the buffer it reads into may be far
  // smaller (a loader that allocates twice a 32-bit size, wrapped, then
  // reads the size, widened). It is given nothing, not even past the end
  // in the parallel loops, and what it asked for is noted as missing.
  bool answerable(std::size_t asked) const;
  [[noreturn]] void stop(Stop why);
  // Whether the decoder reads from where nothing may be thrown out of the
  // unpack: one of its parallel loops, or anywhere for a loader that reads
  // in other OpenMP constructs (see `never_stop_the_unpack`).
  bool in_parallel_loop() const;

  int fd_;
  PartReads part_reads_;
  std::uint64_t file_size_, size_;
  std::array<std::uint8_t, 4> first_directory_;
  std::vector<std::uint8_t> tail_;
  std::uint64_t at_ = 0;
  // A window of the file the decoder reads byte by byte from.
  std::vector<std::uint8_t> window_;
  std::uint64_t window_at_ = 0;
  Step step_ = Step::open;
  Stop stopped_ = Stop::none;
  std::uint64_t missing_ = 0, found_ = 0;
  bool larger_read_short_ = false;
  EmptyReadAnswer answer_empty_read_;
  bool read_past_its_data_ = false;
  bool never_stop_unpack_ = false;
  // Reads in the step, and reads of it that found the end of the file.
  std::uint64_t reads_ = 0, reads_past_end_ = 0;
};

// The file `file` (open as `fd`) as it is, for the decoder to read as its
// own format, the bytes `tail` after its end.
std::unique_ptr<RawStream> raw_stream_as_is(const RawFile &file, int fd, std::vector<std::uint8_t> tail = {});

}  // namespace korvel
