/*
 * Frees a binding list in a loop: each step detaches the next node before the current one is
 * deleted.
 */
#include "PmtDefinitionBinding.h"

PmtDefinitionBinding::~PmtDefinitionBinding() {
  std::unique_ptr<PmtDefinitionBinding> rest = std::move(next);
  while (rest) rest = std::move(rest->next);
}
