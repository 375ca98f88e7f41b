// A path factory table for tests: under each of the engine's path names, in
// the order the engine builds them, a path of the test's own class.
#pragma once

#include <cstddef>
#include <utility>

#include "OrvInitImpl.h"

namespace orv_path_testing {

// The names the engine's paths answer, slot by slot.
inline const char *const kPathNames[OrvInitImpl::kPathCount] = {
    "Archive",    "DC-Balance", "DC-Enhanced", "DC-Fastray", "DC-Premium", "CN-Enhanced", "CN-Fastray",
    "CN-Optical", "CN-Premium", "CP-Balance",  "CP-Fastray", "CP-Restore", "jpegDeblock"};

template <class Path, std::size_t N>
OrvProcessingPath *makePathOfSlot() {
  return new Path(kPathNames[N]);
}

template <class Path, std::size_t... N>
OrvInitImpl::PathFactoryTable pathTableOf(std::index_sequence<N...>) {
  return {{{OrvInitImpl::engineFactories[N].className, &makePathOfSlot<Path, N>}...}};
}

// Every slot keeps the engine's class name and makes a `Path` named as the
// engine's path of that slot.
template <class Path>
OrvInitImpl::PathFactoryTable pathTableOf() {
  return pathTableOf<Path>(std::make_index_sequence<OrvInitImpl::kPathCount>());
}

}  // namespace orv_path_testing
