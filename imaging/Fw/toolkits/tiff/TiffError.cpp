#include "TiffError.h"

TiffError::TiffError(std::int32_t code, const char *message, const char *file, std::int32_t line)
    : code_(code), line_(line), file_(file != nullptr ? file : ""), message_(message != nullptr ? message : "") {}

TiffError::TiffError(std::int32_t code, const std::string &message, const char *file, std::int32_t line)
    : code_(code), line_(line), file_(file != nullptr ? file : ""), message_(message) {}

TiffError::~TiffError() = default;

const char *TiffError::what() const noexcept { return getMessage(); }

const char *TiffError::getMessage() const noexcept { return message_.c_str(); }
