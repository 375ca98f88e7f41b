// The transforms of a graph being written or read, each with its id in the
// text; searched from the end, as nested groups append their members.
#pragma once

#include <string>
#include <utility>
#include <vector>

class ImaTransform;

using ImaSaveTransformVector = std::vector<std::pair<ImaTransform *, std::string>>;

// The id of the transform, or null when the list lacks it.
inline const std::string *findSavedId(const ImaSaveTransformVector &list, const ImaTransform *transform) {
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (it->first == transform) return &it->second;
  return nullptr;
}

// The transform of the id, or null.
inline ImaTransform *findSavedTransform(const ImaSaveTransformVector &list, const std::string &id) {
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (it->second == id) return it->first;
  return nullptr;
}
