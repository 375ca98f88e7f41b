#include "JxRegistry.h"
#include "JxStatusCode.h"

// lcms2 needs nothing per thread: registration only checks the context.
JxStatus JxInitThread(JxHandle context, std::uint32_t, std::uint32_t) {
  return JxRegistry::instance().find<JxContext>(context) != nullptr ? kJxOk : kJxBadContext;
}
