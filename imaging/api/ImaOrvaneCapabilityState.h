// One capability's switch setting for the scenes of a roll that ends: 0
// off, 1 on, 2 on with working data kept whenever the debug value is set.
#pragma once

#include <cstdint>
#include <string>

class ImaOrvaneCapabilityState {
 public:
  ImaOrvaneCapabilityState(std::string name, std::int32_t state) : name(std::move(name)), state(state) {}
  virtual ~ImaOrvaneCapabilityState() = default;

  std::string name;
  std::int32_t state;
};
