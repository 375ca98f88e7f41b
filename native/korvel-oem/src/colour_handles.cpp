#include "colour_handles.h"

#include "TamsorCms.h"

namespace korvel {

// A handle is of one kind only; the frees of the other kinds refuse it.
void ReleaseColourHandle::operator()(std::uint32_t handle) const {
  JxHandle copy = handle;
  if (JxXformFree(&copy) != 0 && JxProfileFree(&copy) != 0) JxTerminate(&copy);
}

}  // namespace korvel
