// The stable bottom-up merge sort of the Exif library's sentinel chains (tag
// entries, tag lists of a segment, segments). A chain runs from a head
// sentinel to a tail sentinel; `next(node)` is a reference to a node's link.
// The comparison is an argument, so sorts on different threads never share
// anything.
#pragma once

namespace exif_chain_sort {

// Merges two runs that each end at `tail`; the second run's front is taken
// only when greater(first front, second front) is positive, which keeps
// equal elements in their order. Returns the merged run's first node (tail
// for two empty runs) and sets `last` to its last node, linked to `tail`.
template <class Node, class Next, class Greater>
Node *mergeRuns(Node *a, Node *b, Node *tail, Node *&last, Next next, Greater greater) {
  Node *first = tail;
  last = nullptr;
  const auto append = [&](Node *node) {
    if (last == nullptr) first = node;
    else next(last) = node;
    last = node;
  };
  while (a != tail && b != tail) {
    if (greater(a, b) > 0) {
      Node *node = b;
      b = next(b);
      append(node);
    } else {
      Node *node = a;
      a = next(a);
      append(node);
    }
  }
  for (Node *rest = a != tail ? a : b; rest != tail;) {
    Node *node = rest;
    rest = next(rest);
    append(node);
  }
  if (last != nullptr) next(last) = tail;
  return first;
}

// Cuts a run of at most `length` nodes off the front of `rest`, ends it at
// `tail` and moves `rest` past it.
template <class Node, class Next>
Node *cutRun(Node *&rest, Node *tail, unsigned long length, Next next) {
  Node *start = rest;
  if (start == tail) return tail;
  Node *end = start;
  for (unsigned long i = 1; i < length && next(end) != tail; ++i) end = next(end);
  rest = next(end);
  next(end) = tail;
  return start;
}

template <class Node, class Next, class Greater>
void sortChain(Node *head, Node *tail, Next next, Greater greater) {
  for (unsigned long length = 1;; length *= 2) {
    Node *rest = next(head);
    Node *previous = head;
    unsigned merges = 0;
    while (rest != tail) {
      Node *a = cutRun(rest, tail, length, next);
      Node *b = cutRun(rest, tail, length, next);
      Node *last = nullptr;
      next(previous) = mergeRuns(a, b, tail, last, next, greater);
      previous = last;
      ++merges;
    }
    next(previous) = tail;
    if (merges <= 1) return;
  }
}

}  // namespace exif_chain_sort
