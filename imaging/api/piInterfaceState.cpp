/*
 * Holds the one interface state and copies host texts up to a limit.
 */
#include "piInterfaceState.h"

#include "DroskProcessWide.h"

namespace pi_interface_state {

DroskProcessWide<PIInterfaceState> state;

}  // namespace pi_interface_state

PIInterfaceState &piInterfaceState() { return pi_interface_state::state.get(); }

bool piBoundedText(const char16_t *text, std::size_t maxUnits, std::u16string &out) {
  out.clear();
  if (text == nullptr) return true;
  std::size_t length = 0;
  while (text[length] != u'\0') {
    // With maxUnits 3, "abc" is accepted and "abcd" refused, leaving `out` empty.
    if (length == maxUnits) return false;
    ++length;
  }
  out.assign(text, length);
  return true;
}
