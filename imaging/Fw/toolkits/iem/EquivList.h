// Which provisional labels of a two-pass connected-component labelling
// belong to one region, and the dense region numbers 0 .. classCount - 1
// given to them afterwards.
//
// The numbering is part of the labelling's result: a merge moves the
// smaller class into the larger (ties keep the first argument), the first
// member of a group represents it, and classes are numbered in the order of
// their representatives' labels. A textbook union-find numbers regions
// differently.
#pragma once

#include <cstdint>
#include <vector>

class EquivList {
 public:
  // Labels 0 .. n - 1, each alone in a class numbered by its label.
  explicit EquivList(std::uint32_t n = 0);
  EquivList(const EquivList &) = delete;
  EquivList &operator=(const EquivList &) = delete;
  ~EquivList();

  // A new lone label (the table size before the call).
  std::int32_t newLabel();
  // Joins the classes of labels a and b and returns the surviving label,
  // one of the two. Both must be labels of the list (asserted in debug
  // builds).
  std::int32_t merge(std::int32_t a, std::int32_t b);
  // The class number of a label, renumbering first after merges; throws
  // auLibError "label bounds error" for a label outside the table.
  std::int32_t getClass(std::int32_t label);
  // Numbers the classes densely in the order of their representatives.
  void renumber();

  std::int32_t getLabelCount() const { return static_cast<std::int32_t>(labels.size()); }

  // Set by every effective merge, cleared by renumber.
  bool renumberDue = false;
  // The live number of classes; callers read it directly.
  std::int32_t classCount = 0;

 private:
  // Members in the order they joined; the first represents the group.
  struct Group {
    std::vector<std::int32_t> members;
    Group *previous = nullptr;
    Group *next = nullptr;
  };
  struct Label {
    // -1 for a label that does not represent its class.
    std::int32_t classNumber;
    // None for a label never merged.
    Group *group;
  };

  std::int32_t classSize(const Label &label) const {
    return label.group == nullptr ? 1 : static_cast<std::int32_t>(label.group->members.size());
  }
  Group *addGroup(std::int32_t first, std::int32_t second);
  void removeGroup(Group *group);

  std::vector<Label> labels;
  // The groups, doubly linked so that an absorbed one leaves in constant
  // time.
  Group *firstGroup = nullptr;
  std::int32_t groupCount = 0;
};
