/*
 * Confirms that the context is registered; nothing is released or changed.
 */
#include "JxRegistry.h"
#include "JxStatusCode.h"

JxStatus JxTermThread(JxHandle context) {
  return JxRegistry::instance().find<JxContext>(context) != nullptr ? kJxOk : kJxBadContext;
}
