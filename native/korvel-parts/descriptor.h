// An open descriptor owned by the scope that holds it: closed when it goes,
// with any lock it holds (a close's error is not heard; a writer that must
// hear it closes the file itself).
#pragma once

namespace korvel {

struct Descriptor {
  int fd = -1;

  Descriptor() = default;
  explicit Descriptor(int opened) : fd(opened) {}
  Descriptor(Descriptor &&other) noexcept : fd(other.fd) { other.fd = -1; }
  Descriptor &operator=(Descriptor &&other) noexcept;
  Descriptor(const Descriptor &) = delete;
  Descriptor &operator=(const Descriptor &) = delete;
  ~Descriptor() { release(); }

  // Closes it now.
  void release();
};

}  // namespace korvel
