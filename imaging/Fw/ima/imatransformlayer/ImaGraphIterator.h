// Visits the transforms of a graph each once, every transform after all of
// its producers (input 0's first), optionally spreading to consumers too.
// A cycle is visited where it closes and flagged. The graph must not change
// during a walk.
#pragma once

#include <list>
#include <set>

class ImaTransform;

class ImaGraphIterator {
 public:
  ImaGraphIterator(ImaTransform *start, bool resolveAliases, bool downstream);

  // Null when the walk is over.
  ImaTransform *current() const { return current_; }
  void next();
  bool cyclic() const { return cyclic_; }

 private:
  ImaTransform *current_ = nullptr;
  bool resolveAliases;
  bool downstream;
  bool cyclic_ = false;
  std::list<ImaTransform *> pending;
  std::set<ImaTransform *> visited;
};
