#include "EquivList.h"

#include <cassert>

#include "EquivLibraryInfo.h"
#include "auLibError.h"

EquivList::EquivList(std::uint32_t n) : classCount(static_cast<std::int32_t>(n)) {
  labels.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i) labels.push_back({static_cast<std::int32_t>(i), nullptr});
}

EquivList::~EquivList() {
  while (firstGroup != nullptr) removeGroup(firstGroup);
}

std::int32_t EquivList::newLabel() {
  const auto label = static_cast<std::int32_t>(labels.size());
  labels.push_back({label, nullptr});
  ++classCount;
  return label;
}

EquivList::Group *EquivList::addGroup(std::int32_t first, std::int32_t second) {
  Group *group = new Group;
  group->members = {first, second};
  group->next = firstGroup;
  if (firstGroup != nullptr) firstGroup->previous = group;
  firstGroup = group;
  ++groupCount;
  return group;
}

void EquivList::removeGroup(Group *group) {
  if (group->previous != nullptr) group->previous->next = group->next;
  else firstGroup = group->next;
  if (group->next != nullptr) group->next->previous = group->previous;
  delete group;
  --groupCount;
}

std::int32_t EquivList::merge(std::int32_t a, std::int32_t b) {
  assert(a >= 0 && a < getLabelCount() && "EquivList::merge: first label outside the list");
  assert(b >= 0 && b < getLabelCount() && "EquivList::merge: second label outside the list");
  if (a == b) return a;
  Label &la = labels[static_cast<std::size_t>(a)];
  Label &lb = labels[static_cast<std::size_t>(b)];
  if (la.group != nullptr && la.group == lb.group) return a;
  renumberDue = true;

  const bool firstAbsorbed = classSize(la) < classSize(lb);
  const std::int32_t survivor = firstAbsorbed ? b : a;
  const std::int32_t absorbed = firstAbsorbed ? a : b;
  Label &kept = labels[static_cast<std::size_t>(survivor)];
  Label &moved = labels[static_cast<std::size_t>(absorbed)];

  if (kept.group == nullptr && moved.group == nullptr) {
    // Equal sizes: a survives and represents {a, b}.
    Group *group = addGroup(a, b);
    la.group = group;
    lb.group = group;
    lb.classNumber = -1;
  } else if (moved.group == nullptr) {
    kept.group->members.push_back(absorbed);
    moved.group = kept.group;
    moved.classNumber = -1;
  } else {
    Group *from = moved.group;
    Group *into = kept.group;
    labels[static_cast<std::size_t>(from->members.front())].classNumber = -1;
    for (const std::int32_t member : from->members) {
      labels[static_cast<std::size_t>(member)].group = into;
      into->members.push_back(member);
    }
    removeGroup(from);
  }
  --classCount;
  return survivor;
}

std::int32_t EquivList::getClass(std::int32_t label) {
  if (label < 0 || label >= getLabelCount())
    throw auLibError("label bounds error", 0, equivLibraryName(), "", "EquivList", __LINE__);
  if (renumberDue) renumber();
  const Label &entry = labels[static_cast<std::size_t>(label)];
  if (entry.group == nullptr) return entry.classNumber;
  return labels[static_cast<std::size_t>(entry.group->members.front())].classNumber;
}

void EquivList::renumber() {
  std::int32_t next = 0;
  for (Label &entry : labels)
    if (entry.classNumber != -1) entry.classNumber = next++;
  renumberDue = false;
}
