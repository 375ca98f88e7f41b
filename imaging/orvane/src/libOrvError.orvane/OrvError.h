// The colour engine's error value: a framework error whose description is
// built once, at construction, and then only grows by added context. It is
// passed by counted handle (OrvErrorPtr); the empty handle, orvNoError,
// means success.
#pragma once

#include <cstdint>
#include <string>

#include "DroskError.h"
#include "DroskMutex.h"
#include "DroskRefCount.h"
#include "DroskSmartPtr.h"

class OrvError;
using OrvErrorPtr = DroskSmartPtr<OrvError>;

class OrvError : public DroskError, public DroskRefCount<DroskMutex> {
 public:
  // Function and message may be null ("<function unknown>", "<no message>").
  OrvError(std::uint32_t code, const char *function, const char *message, const char *file, std::int32_t line);
  ~OrvError() override;

  // The handles' count (the framework error's own unlocked count is unused).
  using DroskRefCount<DroskMutex>::refCount;

  // Never throws and never answers an empty handle: when no error can be
  // made, the shared fallback error (code 202) is handed out.
  static OrvErrorPtr create(std::uint32_t code, const char *function, const char *message, const char *file,
                            std::int32_t line) noexcept;
  // An empty message string counts as no message.
  static OrvErrorPtr createFromString(std::uint32_t code, const char *function, const std::string &message,
                                      const char *file, std::int32_t line) noexcept;
};
