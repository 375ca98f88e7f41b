/*
 * Walks nested lists of inputs without recursion. The current level is a list and a position in
 * it, and the stack keeps the outer levels while an alias's own consumers are walked. Both
 * constructors and next end in settle, which stops on a consumer that can be returned or sets
 * finished.
 */
#include "ImaConsumerIterator.h"

#include "ImaInputConnectionPoint.h"
#include "ImaOutputConnectionPoint.h"
#include "ImaTransform.h"

ImaConsumerIterator::ImaConsumerIterator(ImaTransform *transform_, bool throughAliases_)
    : transform(transform_), throughAliases(throughAliases_), singleOutput(false) {
  if (transform == nullptr || transform->outputCount() == 0) {
    finished = true;
    return;
  }
  startOutput(transform->getOutputCP(0));
  settle();
}

ImaConsumerIterator::ImaConsumerIterator(ImaOutputConnectionPoint *output_, bool throughAliases_)
    : throughAliases(throughAliases_), singleOutput(true) {
  if (output_ == nullptr) {
    finished = true;
    return;
  }
  startOutput(output_);
  settle();
}

void ImaConsumerIterator::startOutput(ImaOutputConnectionPoint *point) { current = Level{&point->inputs, 0}; }

ImaInputConnectionPoint *ImaConsumerIterator::get() const {
  return finished ? nullptr : (*current.list)[current.position];
}

void ImaConsumerIterator::next() {
  if (finished) return;
  ++current.position;
  settle();
}

void ImaConsumerIterator::settle() {
  for (;;) {
    while (current.position < current.list->size()) {
      ImaInputConnectionPoint *x = (*current.list)[current.position];
      auto *alias = dynamic_cast<ImaOutputConnectionPoint *>(x);
      if (alias == nullptr || !throughAliases) return;
      if (x->owner != nullptr) x->owner->isStatusGood();
      // The level is saved with its position still on the alias. After the pop the position is
      // raised by one, or the same alias would be entered again.
      stack.push_back(current);
      current = Level{&alias->inputs, 0};
    }
    if (!stack.empty()) {
      current = stack.back();
      stack.pop_back();
      ++current.position;
      continue;
    }
    // With a single output the transform is null, so singleOutput must be tested before
    // outputCount is asked.
    if (singleOutput || ++output >= transform->outputCount()) {
      finished = true;
      return;
    }
    startOutput(transform->getOutputCP(static_cast<std::int32_t>(output)));
  }
}
