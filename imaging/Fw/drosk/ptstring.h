// The imaging library's string of 8-bit characters with shared,
// copy-on-write representations.
//
// A representation is, in memory order, a count of the strings sharing it
// (changed only atomically), the length, the characters and a zero byte; a
// string points at its first character, so its characters are always a
// zero-terminated text. Copies share one representation; the characters are
// copied only when a shared string is modified. Every empty string points at
// one process-wide empty representation that is never freed.
//
// Failures throw a bare text ("String overflow", "Attempted to malloc npos
// bytes."), not an error object.
#pragma once

#include <cstdint>
#include <string>

template <class CharT>
class ptstring;

template <>
class ptstring<char> {
 public:
  using size_type = std::uint32_t;
  static constexpr size_type npos = 0xFFFFFFFFu;
  // Bytes before the characters: the count and the length.
  static constexpr size_type kHeaderBytes = 8;

  ptstring() noexcept;
  explicit ptstring(char character);
  // n copies of the character; empty for n = 0 or the zero character.
  ptstring(char character, size_type n);
  // A copy of n bytes; empty for n = 0 or a null pointer.
  ptstring(const char *text, size_type n);
  // Zero-terminated text; null gives the empty string.
  ptstring(const char *text);
  ptstring(const std::string &text);
  ptstring(const ptstring &other) noexcept;
  // The same as other.substr(position, count).
  ptstring(const ptstring &other, size_type position, size_type count);
  // One representation holding both texts.
  ptstring(const char *first, size_type firstLength, const char *second, size_type secondLength);
  ~ptstring();

  ptstring &operator=(const ptstring &other) noexcept;
  // The metadata toolkit's name for sharing another string's characters.
  ptstring &attach(const ptstring &other) noexcept { return *this = other; }
  ptstring &operator=(const char *text);
  ptstring &operator=(const std::string &text);
  ptstring &assign(const char *text, size_type n);
  // Drops this string's share; the string becomes empty.
  void release() noexcept;

  const char *c_str() const noexcept { return chars_; }
  const char *data() const noexcept { return chars_; }
  size_type length() const noexcept;
  size_type size() const noexcept { return length(); }
  bool empty() const noexcept { return length() == 0; }
  std::string str() const { return std::string(chars_, length()); }

  bool equals(const char *text) const noexcept;
  bool equals(char character) const noexcept;
  size_type find(const char *text) const noexcept;
  size_type find(const ptstring &pattern, size_type start) const noexcept;
  size_type find_first_of(const char *set) const noexcept;
  size_type find_first_not_of(const char *set) const noexcept;
  // The first occurrence of the character at or after `start`, or npos.
  size_type find(char character, size_type start) const noexcept;
  size_type rfind(char character) const noexcept;
  // The metadata toolkit's name for rfind.
  size_type findLast(char character) const noexcept { return rfind(character); }

  ptstring substr(size_type position, size_type count) const;
  ptstring substr(size_type position) const { return substr(position, npos); }

  ptstring &operator+=(const ptstring &other);
  ptstring &operator+=(char character);
  ptstring &append(const char *text, size_type n);
  // Inserts `inserted` into `target` before `position`; nothing when the
  // inserted string is empty or the position is not inside the target.
  static void insert(const ptstring &inserted, ptstring &target, size_type position);
  void erase(size_type position, size_type count);
  // n characters, keeping the first ones; characters past the old length
  // are zero here.
  void resize(size_type n);
  // Makes the representation this string's own and returns its characters.
  char *uniqueData();

  // ---- the representation ----

  // The bytes a representation for n characters occupies: its size class.
  static std::uint64_t representationBytes(std::uint64_t n) noexcept;
  // The size class of this string's representation (0 for the shared empty one).
  std::uint64_t capacityBytes() const noexcept;
  const void *representation() const noexcept { return chars_ - kHeaderBytes; }
  std::int32_t useCount() const noexcept;
  bool sharesWith(const ptstring &other) const noexcept { return chars_ == other.chars_; }
  bool isEmptyRepresentation() const noexcept;

 private:
  static char *allocate(size_type n);
  static char *copyOf(const char *text, size_type n);
  static void drop(char *chars) noexcept;
  // Changes the length of an owned, non-empty representation.
  void resizeOwned(size_type n);

  char *chars_;
};

bool operator==(const ptstring<char> &a, const ptstring<char> &b) noexcept;
inline bool operator!=(const ptstring<char> &a, const ptstring<char> &b) noexcept { return !(a == b); }
ptstring<char> operator+(const ptstring<char> &a, const ptstring<char> &b);
ptstring<char> operator+(const ptstring<char> &a, const char *text);
ptstring<char> operator+(const ptstring<char> &a, char character);
