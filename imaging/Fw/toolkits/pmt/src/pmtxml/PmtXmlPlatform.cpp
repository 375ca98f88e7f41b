#include "PmtXmlPlatform.h"

#include <mutex>

#include <xercesc/util/PlatformUtils.hpp>

PmtXmlPlatform::PmtXmlPlatform() {
  static std::once_flag once;
  std::call_once(once, [] { xercesc::XMLPlatformUtils::Initialize(); });
}
