/*
 * Builds the single registry on first use, once even among threads.
 */
#include "InternetRegistry.h"

InternetRegistry &InternetRegistry::instance() {
  static InternetRegistry registry;
  return registry;
}
