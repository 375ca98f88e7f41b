/*
 * Yields producers before their consumers with a work list in place of recursion. The front of
 * pending is the next candidate; next pushes its unvisited producers before it until it reaches a
 * transform that has none. The visited set drops entries that were queued more than once.
 */
#include "ImaGraphIterator.h"

#include <algorithm>

#include "ImaConsumerIterator.h"
#include "ImaInputConnectionPoint.h"
#include "ImaOutputConnectionPoint.h"
#include "ImaTransform.h"

ImaGraphIterator::ImaGraphIterator(ImaTransform *start, bool resolveAliases_, bool downstream_)
    : resolveAliases(resolveAliases_), downstream(downstream_) {
  if (start != nullptr) pending.push_back(start);
  next();
}

void ImaGraphIterator::next() {
  // Consumers join at the back when their producer is left, so work already queued comes first.
  if (downstream && current_ != nullptr)
    for (ImaConsumerIterator consumers(current_, resolveAliases); !consumers.done(); consumers.next())
      if (ImaTransform *consumer = consumers.get()->owner) pending.push_back(consumer);
  current_ = nullptr;
  std::list<ImaTransform *> inProgress;
  ImaTransform *t = nullptr;
  for (;;) {
    if (pending.empty()) return;
    t = pending.front();
    if (visited.count(t) != 0) {
      pending.pop_front();
      continue;
    }
    // The list starts empty in each call and holds one chain of producers, so meeting a transform
    // again means the chain has closed on itself.
    if (std::find(inProgress.begin(), inProgress.end(), t) != inProgress.end()) {
      cyclic_ = true;
      break;
    }
    inProgress.push_back(t);
    // Counting down leaves input 0's producer at the front: for producers A and B of t, pending
    // becomes A, B, t.
    for (std::size_t i = t->inputCount(); i-- > 0;) {
      ImaOutputConnectionPoint *producer = t->getInputCP(static_cast<std::int32_t>(i))->getConnectedOutput(resolveAliases);
      if (producer != nullptr && producer->owner != nullptr && visited.count(producer->owner) == 0)
        pending.push_front(producer->owner);
    }
    if (pending.front() == t) break;
  }
  current_ = t;
  pending.pop_front();
  visited.insert(t);
}
