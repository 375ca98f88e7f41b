/*
 * Keeps a file's name in wide form whichever way it came, with wideName recording which, and
 * leaves opening and closing to derived classes.
 */
#include "ImaFile.h"

#include "DroskPlatform.h"
#include "DroskTextConversion.h"

ImaFile::ImaFile(const std::string &name_, bool keepOpen_, const std::string &mode_)
    : keepOpen(keepOpen_), wideName(false), name(drosk_platform::wideFromNarrow(name_)), mode(mode_) {}

ImaFile::ImaFile(const std::u16string &name_, bool keepOpen_, const std::string &mode_)
    : keepOpen(keepOpen_), wideName(true), name(name_), mode(mode_) {}

ImaFile::~ImaFile() = default;

std::string ImaFile::getNarrowName() const { return narrowFromWide(name, '?'); }
