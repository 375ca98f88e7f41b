// Opens an image file by name with a runtime open mode ("rb", "wb"): the
// wide name through the wide-character open when the platform setting "OS"
// says Windows NT, else the system's whole narrow form of the wide name (or,
// when the wide name is empty or has none, the narrow name). Null when the
// file does not open. Names that
// begin "http:" are refused: this opens local files only (the JPEG source,
// the one reader of addresses, opens its names through the stream factory).
#pragma once

#include <memory>
#include <string>

#include "DroskPlatform.h"

std::unique_ptr<drosk_platform::File> imaFileOpen(const std::u16string &wideName, const std::string &narrowName,
                                                  const char *mode);
// Whether a wide name begins "http:".
bool isNetworkName(const std::u16string &wideName);
