// Walks the input connection points fed by a transform's outputs (or by one
// output), output by output in connection order, optionally looking through
// the alias points of groups, which are then never returned themselves.
// The graph must not change during a walk.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

class ImaInputConnectionPoint;
class ImaOutputConnectionPoint;
class ImaTransform;

class ImaConsumerIterator {
 public:
  ImaConsumerIterator(ImaTransform *transform, bool throughAliases);
  ImaConsumerIterator(ImaOutputConnectionPoint *output, bool throughAliases);

  ImaInputConnectionPoint *get() const;
  bool done() const { return finished; }
  void next();

 private:
  using List = const std::vector<ImaInputConnectionPoint *>;
  // A list being walked and the position in it.
  struct Level {
    List *list;
    std::size_t position;
  };

  void startOutput(ImaOutputConnectionPoint *output);
  // Moves to the next consumer from the current place (included).
  void settle();

  ImaTransform *transform = nullptr;
  std::size_t output = 0;
  Level current{nullptr, 0};
  std::vector<Level> stack;
  bool finished = false;
  bool throughAliases;
  bool singleOutput;
};
