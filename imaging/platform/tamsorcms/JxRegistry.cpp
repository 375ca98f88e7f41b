#include "JxRegistry.h"

// Made on first use and never destroyed: a profile or transform freed by a
// static destructor of another module must still find the registry.
JxRegistry &JxRegistry::instance() {
  static JxRegistry *registry = new JxRegistry();
  return *registry;
}
