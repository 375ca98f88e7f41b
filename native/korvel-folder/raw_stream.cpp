#include "raw_stream.h"

#include <libraw/libraw_const.h>
#include <omp.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>

namespace korvel {
namespace {

constexpr std::size_t kWindow = 1u << 18;

// What the decoder's open may read: its parsers walk a header's
// directories, a few thousand reads, and some scan a file byte by byte. A
// damaged count sends one round a loop of reads billions of times.
constexpr std::uint64_t kOpenReads = 4'000'000;
// Reads of the open that may find the end of the file: a header whose
// maker note or thumbnail points past the end (as camera samples with
// their picture stripped do) leads the parsers there a few times.
constexpr std::uint64_t kOpenReadsPastEnd = 4096;

}  // namespace

RawStream::RawStream(int fd, std::uint64_t file_size, std::array<std::uint8_t, 4> first_directory,
                     std::vector<std::uint8_t> tail, PartReads part_reads)
    : fd_(fd),
      part_reads_(part_reads),
      file_size_(file_size),
      size_(file_size + tail.size()),
      first_directory_(first_directory),
      tail_(std::move(tail)) {}

void RawStream::begin(Step step) {
  step_ = step;
  missing_ = found_ = reads_ = reads_past_end_ = 0;
  larger_read_short_ = read_past_its_data_ = false;
}

// The decoder catches its own exceptions and returns from the step with an
// input/output error, having freed what it made.
void RawStream::stop(Stop why) {
  stopped_ = why;
  throw LIBRAW_EXCEPTION_IO_EOF;
}

std::size_t RawStream::account(std::uint8_t *out, std::size_t asked, std::size_t got) {
  ++reads_;
  found_ += got;
  if (step_ == Step::open && reads_ > kOpenReads + file_size_) stop(Stop::endless);
  if (got >= asked) return got;
  ++reads_past_end_;
  if (step_ == Step::open) {
    if (reads_past_end_ > kOpenReadsPastEnd) stop(Stop::past_end);
    return got;
  }
  // A buffered reader that needs more than its last fill found reads
  // again, and finds nothing.
  if (got > 0 && part_reads_ == PartReads::buffered) return got;
  missing_ += std::min<std::uint64_t>(asked - got, UINT64_MAX - missing_);
  if (asked > kReadAhead) larger_read_short_ = true;
  if (!cut_short()) return got;
  // An exception that leaves one of the decoder's parallel loops ends the
  // process, and so does the one the decoder throws itself when a read
  // there finds nothing: there the file goes on (see `kPastEnd`), noted as
  // missing all the same, and the road refuses what was decoded of it.
  if (!in_parallel_loop()) stop(Stop::past_end);
  if (!answerable(asked)) return got;
  std::memset(out + got, kPastEnd, asked - got);
  return asked;
}

bool RawStream::answerable(std::size_t asked) const { return asked <= std::max<std::uint64_t>(size_, kWindow); }

// A loop the decoder runs on a team of one thread (one processor, or
// OMP_NUM_THREADS=1) is a parallel region all the same, out of which an
// exception ends the process: it counts in the regions' level, where it
// does not count as "in parallel". The road itself runs no OpenMP loop.
bool RawStream::in_parallel_loop() const {
  return step_ == Step::unpack && (never_stop_unpack_ || omp_get_level() > 0);
}

int RawStream::eof() {
  // The decoder throws when a loader that counts an error finds the end of
  // the file, which out of a parallel loop ends the process (see account).
  if (in_parallel_loop()) return 0;
  return at_ >= size_ ? 1 : 0;
}

void RawStream::release() {
  fd_ = -1;
  tail_ = {};
  window_ = {};
  size_ = 0;
}

std::size_t RawStream::read_file(std::uint8_t *out, std::uint64_t at, std::size_t count) {
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = ::pread(fd_, out + got, count - got, static_cast<off_t>(at + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // a file cut short since it was judged: the caller sees the end
    got += static_cast<std::size_t>(n);
  }
  for (std::uint64_t i = std::max<std::uint64_t>(at, 4); i < std::min<std::uint64_t>(at + got, 8); ++i)
    out[i - at] = first_directory_[i - 4];
  return got;
}

bool RawStream::in_window(std::uint64_t at, std::size_t count) const {
  return at >= window_at_ && at - window_at_ + count <= window_.size();
}

void RawStream::fill_window(std::uint64_t at) {
  window_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kWindow, file_size_ - at)));
  window_at_ = at;
  window_.resize(read_file(window_.data(), at, window_.size()));
}

std::size_t RawStream::copy(std::uint8_t *out, std::uint64_t at, std::size_t count) {
  if (at >= size_) return 0;
  count = static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - at));
  std::size_t done = 0;
  if (at < file_size_) {
    const auto in_file = static_cast<std::size_t>(std::min<std::uint64_t>(count, file_size_ - at));
    // Small reads (a directory's entries, a value) through the window,
    // large ones (rows of samples) straight from the file.
    if (!in_window(at, in_file) && in_file < kWindow / 4) fill_window(at);
    if (in_window(at, in_file)) {
      std::memcpy(out, window_.data() + (at - window_at_), in_file);
      done = in_file;
    } else {
      done = read_file(out, at, in_file);
      if (done < in_file) return done;
    }
  }
  if (done < count) std::memcpy(out + done, tail_.data() + (at + done - file_size_), count - done);
  return count;
}

int RawStream::read(void *out, size_t size, size_t count) {
  if (size == 1 && count == 0 && answer_empty_read_ && in_parallel_loop()) {
    const std::size_t given = answer_empty_read_(at_, static_cast<std::uint8_t *>(out));
    read_past_its_data_ = read_past_its_data_ || given > 0;
    at_ += given;
    return static_cast<int>(given);
  }
  if (size == 0 || count == 0) return 0;
  // A count that overflows the address space asks for more than any
  // buffer holds (see `answerable`).
  const bool whole = count <= SIZE_MAX / size;
  const std::size_t bytes = whole ? size * count : SIZE_MAX;
  auto *to = static_cast<std::uint8_t *>(out);
  std::size_t got = answerable(bytes) ? copy(to, at_, bytes) : 0;
  got = account(to, bytes, got);
  at_ += got;
  return static_cast<int>(got / size);
}

int RawStream::seek(INT64 offset, int whence) {
  const INT64 base = whence == SEEK_CUR ? static_cast<INT64>(at_) : whence == SEEK_END ? static_cast<INT64>(size_) : 0;
  const INT64 to = base + offset;
  at_ = to < 0 ? 0 : std::min<std::uint64_t>(static_cast<std::uint64_t>(to), size_);
  return 0;
}

int RawStream::get_char() {
  std::uint8_t byte = 0;
  std::size_t got = 0;
  if (at_ < size_ && at_ < file_size_ && !in_window(at_, 1)) fill_window(at_);
  if (at_ < size_ && (at_ >= file_size_ || in_window(at_, 1))) {
    byte = at_ < file_size_ ? window_[at_ - window_at_] : tail_[at_ - file_size_];
    got = 1;
  }
  if (account(&byte, 1, got) == 0) return -1;
  ++at_;
  return byte;
}

char *RawStream::gets(char *out, int size) {
  if (at_ >= size_ || size <= 0) return nullptr;
  int n = 0;
  while (n + 1 < size) {
    const int c = get_char();
    if (c < 0) break;
    out[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  out[n] = '\0';
  return out;
}

// As the decoder's own streams: one value from the text at the position,
// which moves past the value's word.
int RawStream::scanf_one(const char *format, void *value) {
  if (at_ >= size_) return EOF;
  char text[32] = {};
  const std::size_t got = copy(reinterpret_cast<std::uint8_t *>(text), at_, sizeof text - 1);
  const int result = std::sscanf(text, format, value);
  if (result > 0) {
    std::size_t skip = 1;
    while (skip < got && skip <= 24 && text[skip] != 0 && text[skip] != ' ' && text[skip] != '\t' && text[skip] != '\n')
      ++skip;
    at_ += skip;
  }
  return result;
}

std::unique_ptr<RawStream> raw_stream_as_is(const RawFile &file, int fd, std::vector<std::uint8_t> tail) {
  std::array<std::uint8_t, 4> first_directory{};
  if (file.size() > 4) file.read(4, std::span(first_directory).first(std::min<std::size_t>(file.size() - 4, 4)));
  return std::make_unique<RawStream>(fd, file.size(), first_directory, std::move(tail), RawStream::PartReads::missing);
}

}  // namespace korvel
