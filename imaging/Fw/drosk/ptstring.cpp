#include "ptstring.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "DroskPlatform.h"

namespace ptstring_rep {

struct RepHeader {
  drosk_platform::Atomic32 count;
  std::uint32_t length;
};
static_assert(sizeof(RepHeader) == ptstring<char>::kHeaderBytes, "count and length before the characters");

// The shared empty representation: constant data, so it exists before any
// code of the library has run and is never freed. Its count stays 0.
struct EmptyRep {
  RepHeader header;
  char text[8];
};
EmptyRep emptyRepresentation = {{{0}, 0}, {0}};

char *emptyChars() noexcept { return emptyRepresentation.text; }

RepHeader *headerOf(char *chars) noexcept { return reinterpret_cast<RepHeader *>(chars - sizeof(RepHeader)); }
const RepHeader *headerOf(const char *chars) noexcept {
  return reinterpret_cast<const RepHeader *>(chars - sizeof(RepHeader));
}

std::uint32_t findBytes(const char *chars, std::uint32_t n, const char *pattern, std::uint32_t m,
                        std::uint32_t start) noexcept {
  if (start > n || m > n - start) return ptstring<char>::npos;
  for (std::uint32_t i = start; i + m <= n; ++i)
    if (std::memcmp(chars + i, pattern, m) == 0) return i;
  return ptstring<char>::npos;
}

bool liesInside(const char *text, const char *chars, std::uint32_t length) noexcept {
  return text >= chars && text < chars + length;
}

}  // namespace ptstring_rep

using namespace ptstring_rep;

// ---- representations ----

std::uint64_t ptstring<char>::representationBytes(std::uint64_t n) noexcept {
  const std::uint64_t bytes = n + kHeaderBytes + 1;
  if (bytes <= 16) return 16;
  if (bytes <= 32) return 32;
  if (bytes <= 2048) return (bytes + 63) / 64 * 64;
  return (bytes + 4095) / 4096 * 4096;
}

char *ptstring<char>::allocate(size_type n) {
  if (n == npos) throw "Attempted to malloc npos bytes.";
  const std::uint64_t bytes = representationBytes(n);
  void *block = bytes <= SIZE_MAX ? std::malloc(static_cast<std::size_t>(bytes)) : nullptr;
  if (block == nullptr) throw "String overflow";
  auto *header = static_cast<RepHeader *>(block);
  new (&header->count) drosk_platform::Atomic32(1);
  header->length = n;
  char *chars = reinterpret_cast<char *>(header + 1);
  chars[n] = '\0';
  return chars;
}

char *ptstring<char>::copyOf(const char *text, size_type n) {
  if (text == nullptr || n == 0) return emptyChars();
  char *chars = allocate(n);
  std::memcpy(chars, text, n);
  return chars;
}

void ptstring<char>::drop(char *chars) noexcept {
  if (chars == emptyChars()) return;
  RepHeader *header = headerOf(chars);
  if (header->count.fetch_sub(1) == 1) std::free(header);
}

void ptstring<char>::resizeOwned(size_type n) {
  if (n == 0 || chars_ == emptyChars()) throw "String overflow";
  RepHeader *header = headerOf(chars_);
  const size_type old = header->length;
  if (representationBytes(n) == representationBytes(old)) {
    header->length = n;
    chars_[n] = '\0';
    return;
  }
  char *grown = allocate(n);
  std::memcpy(grown, chars_, n < old ? n : old);
  std::free(header);
  chars_ = grown;
}

char *ptstring<char>::uniqueData() {
  if (chars_ == emptyChars() || headerOf(chars_)->count.load() == 1) return chars_;
  char *own = copyOf(chars_, length());
  drop(chars_);
  chars_ = own;
  return chars_;
}

std::uint64_t ptstring<char>::capacityBytes() const noexcept {
  return isEmptyRepresentation() ? 0 : representationBytes(length());
}

std::int32_t ptstring<char>::useCount() const noexcept { return headerOf(chars_)->count.load(); }
bool ptstring<char>::isEmptyRepresentation() const noexcept { return chars_ == emptyChars(); }
ptstring<char>::size_type ptstring<char>::length() const noexcept { return headerOf(chars_)->length; }

// ---- construction and assignment ----

ptstring<char>::ptstring() noexcept : chars_(emptyChars()) {}
ptstring<char>::ptstring(char character) : chars_(copyOf(&character, 1)) {}

ptstring<char>::ptstring(char character, size_type n) : chars_(emptyChars()) {
  if (n == 0 || character == '\0') return;
  chars_ = allocate(n);
  std::memset(chars_, character, n);
}

ptstring<char>::ptstring(const char *text, size_type n) : chars_(copyOf(text, n)) {}
ptstring<char>::ptstring(const char *text)
    : chars_(copyOf(text, text == nullptr ? 0 : static_cast<size_type>(std::strlen(text)))) {}
ptstring<char>::ptstring(const std::string &text)
    : chars_(copyOf(text.data(), static_cast<size_type>(text.size()))) {}

ptstring<char>::ptstring(const ptstring &other) noexcept : chars_(other.chars_) {
  if (chars_ != emptyChars()) headerOf(chars_)->count.fetch_add(1);
}

ptstring<char>::ptstring(const ptstring &other, size_type position, size_type count)
    : ptstring(other.substr(position, count)) {}

ptstring<char>::ptstring(const char *first, size_type firstLength, const char *second, size_type secondLength)
    : chars_(emptyChars()) {
  if (first == nullptr) firstLength = 0;
  if (second == nullptr) secondLength = 0;
  if (firstLength == 0 || secondLength == 0) {
    chars_ = firstLength == 0 ? copyOf(second, secondLength) : copyOf(first, firstLength);
    return;
  }
  if (std::uint64_t{firstLength} + secondLength >= npos) throw "String overflow";
  chars_ = allocate(firstLength + secondLength);
  std::memcpy(chars_, first, firstLength);
  std::memcpy(chars_ + firstLength, second, secondLength);
}

ptstring<char>::~ptstring() { drop(chars_); }

void ptstring<char>::release() noexcept {
  drop(chars_);
  chars_ = emptyChars();
}

ptstring<char> &ptstring<char>::operator=(const ptstring &other) noexcept {
  if (chars_ == other.chars_) return *this;
  if (other.chars_ != emptyChars()) headerOf(other.chars_)->count.fetch_add(1);
  drop(chars_);
  chars_ = other.chars_;
  return *this;
}

ptstring<char> &ptstring<char>::operator=(const char *text) {
  return assign(text, text == nullptr ? 0 : static_cast<size_type>(std::strlen(text)));
}

ptstring<char> &ptstring<char>::operator=(const std::string &text) {
  return assign(text.data(), static_cast<size_type>(text.size()));
}

ptstring<char> &ptstring<char>::assign(const char *text, size_type n) {
  if (text == nullptr || n == 0 || chars_ == emptyChars()) {
    char *copy = copyOf(text, n);  // before the release: the text may be ours
    drop(chars_);
    chars_ = copy;
    return *this;
  }
  RepHeader *header = headerOf(chars_);
  if (header->count.load() == 1 && representationBytes(n) == representationBytes(header->length)) {
    std::memmove(chars_, text, n);
    header->length = n;
    chars_[n] = '\0';
    return *this;
  }
  char *copy = copyOf(text, n);
  drop(chars_);
  chars_ = copy;
  return *this;
}

// ---- comparison and search ----

bool operator==(const ptstring<char> &a, const ptstring<char> &b) noexcept {
  return a.length() == b.length() && std::memcmp(a.data(), b.data(), a.length()) == 0;
}

bool ptstring<char>::equals(const char *text) const noexcept {
  return std::strcmp(chars_, text == nullptr ? "" : text) == 0;
}

bool ptstring<char>::equals(char character) const noexcept { return length() == 1 && chars_[0] == character; }

ptstring<char>::size_type ptstring<char>::find(const char *text) const noexcept {
  const char *pattern = text == nullptr ? "" : text;
  return findBytes(chars_, length(), pattern, static_cast<size_type>(std::strlen(pattern)), 0);
}

ptstring<char>::size_type ptstring<char>::find(const ptstring &pattern, size_type start) const noexcept {
  return findBytes(chars_, length(), pattern.chars_, pattern.length(), start);
}

ptstring<char>::size_type ptstring<char>::find_first_of(const char *set) const noexcept {
  if (set == nullptr || *set == '\0') return npos;
  for (size_type i = 0; i < length(); ++i)
    if (chars_[i] != '\0' && std::strchr(set, chars_[i]) != nullptr) return i;
  return npos;
}

ptstring<char>::size_type ptstring<char>::find_first_not_of(const char *set) const noexcept {
  if (set == nullptr || *set == '\0') return 0;
  for (size_type i = 0; i < length(); ++i)
    if (chars_[i] == '\0' || std::strchr(set, chars_[i]) == nullptr) return i;
  return length();
}

ptstring<char>::size_type ptstring<char>::find(char character, size_type start) const noexcept {
  for (size_type i = start; i < length(); ++i)
    if (chars_[i] == character) return i;
  return npos;
}

ptstring<char>::size_type ptstring<char>::rfind(char character) const noexcept {
  for (size_type i = length(); i > 0; --i)
    if (chars_[i - 1] == character) return i - 1;
  return npos;
}

// ---- parts and edits ----

ptstring<char> ptstring<char>::substr(size_type position, size_type count) const {
  const size_type n = length();
  if (position > n) position = n;
  const size_type taken = count < n - position ? count : n - position;
  if (position == 0 && taken == n) return *this;
  return ptstring(chars_ + position, taken);
}

ptstring<char> operator+(const ptstring<char> &a, const ptstring<char> &b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return ptstring<char>(a.data(), a.length(), b.data(), b.length());
}

ptstring<char> operator+(const ptstring<char> &a, const char *text) {
  const auto n = text == nullptr ? 0 : static_cast<ptstring<char>::size_type>(std::strlen(text));
  if (n == 0) return a;
  return ptstring<char>(a.data(), a.length(), text, n);
}

ptstring<char> operator+(const ptstring<char> &a, char character) {
  return ptstring<char>(a.data(), a.length(), &character, 1);
}

ptstring<char> &ptstring<char>::operator+=(const ptstring &other) {
  if (chars_ == emptyChars()) return *this = other;
  return append(other.chars_, other.length());
}

ptstring<char> &ptstring<char>::operator+=(char character) { return append(&character, 1); }

ptstring<char> &ptstring<char>::append(const char *text, size_type n) {
  if (text == nullptr || n == 0) return *this;
  if (chars_ == emptyChars()) return assign(text, n);
  const size_type old = length();
  if (std::uint64_t{old} + n >= npos) throw "String overflow";
  // Text inside this string is found again by its offset after the
  // representation has been made our own or has grown.
  const bool inside = liesInside(text, chars_, old);
  const std::ptrdiff_t offset = inside ? text - chars_ : 0;
  uniqueData();
  resizeOwned(old + n);
  std::memmove(chars_ + old, inside ? chars_ + offset : text, n);
  return *this;
}

void ptstring<char>::insert(const ptstring &inserted, ptstring &target, size_type position) {
  const ptstring copy(inserted);  // shares: inserting a string into itself still works
  const size_type n = copy.length(), old = target.length();
  if (n == 0 || position >= old) return;
  target.resize(old + n);
  std::memmove(target.chars_ + position + n, target.chars_ + position, old - position);
  std::memcpy(target.chars_ + position, copy.chars_, n);
}

void ptstring<char>::erase(size_type position, size_type count) {
  const size_type n = length();
  if (position >= n || count == 0) return;
  size_type kept = position;
  if (count < n - position) {
    uniqueData();
    std::memmove(chars_ + position, chars_ + position + count, n - position - count);
    kept = n - count;
  }
  resize(kept);
}

void ptstring<char>::resize(size_type n) {
  if (n == 0) {
    release();
    return;
  }
  const size_type old = length();
  if (chars_ == emptyChars()) {
    chars_ = allocate(n);
    std::memset(chars_, 0, n);
    return;
  }
  uniqueData();
  resizeOwned(n);
  if (n > old) std::memset(chars_ + old, 0, n - old);
}
