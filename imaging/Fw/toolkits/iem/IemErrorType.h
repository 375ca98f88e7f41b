// The category of a plane-toolkit error. Categories made from a name take
// the next number of a process-wide counter; the fourteen fixed ones are
// constant data with the numbers 1 to 14 (so they exist without the DLL's
// start-up), and the counter goes on from 14.
//
// A category keeps its name text by address: it lives as long as the
// category, which is the whole process for every category the toolkit uses.
#pragma once

#include <cstdint>

class IemErrorType {
 public:
  explicit IemErrorType(const char *name);
  constexpr IemErrorType(std::int32_t id, const char *name) noexcept : id_(id), name_(name) {}

  constexpr std::int32_t getId() const noexcept { return id_; }
  constexpr const char *getName() const noexcept { return name_; }

 private:
  std::int32_t id_;
  const char *name_;
};

inline constexpr IemErrorType IemErrDimensionMismatch{1, "Dimension mismatch"};
inline constexpr IemErrorType IemErrDepthMismatch{2, "Depth mismatch"};
inline constexpr IemErrorType IemErrTypeMismatch{3, "Type mismatch"};
inline constexpr IemErrorType IemErrEmptyObject{4, "Empty object"};
inline constexpr IemErrorType IemErrUnsupportedPixelType{5, "Unsupported pixel type"};
inline constexpr IemErrorType IemErrBadArgument{6, "Bad argument passed to function"};
inline constexpr IemErrorType IemErrIO{7, "I/O error"};
inline constexpr IemErrorType IemErrSystemCall{8, "System Call"};
inline constexpr IemErrorType IemErrUnspecified{9, "Unspecified error"};
inline constexpr IemErrorType IemErrMismatchedPlaneCount{10, "Mismatched number of planes"};
inline constexpr IemErrorType IemErrBounds{11, "Bounds error"};
inline constexpr IemErrorType IemErrIccProfile{12, "ICC Profile JXLIB error"};
inline constexpr IemErrorType IemErrInvalidObject{13, "Invalid object"};
inline constexpr IemErrorType IemErrMemoryPolicy{14, "Memory Policy Violation"};

// The category of a runtime-library error number: one per number, kept for
// the life of the process, with the id of "System Call" and the runtime's
// message text as its name.
const IemErrorType &iemSystemErrorType(int errorNumber);
// The same for the calling thread's current error number.
const IemErrorType &iemSystemErrorType();
