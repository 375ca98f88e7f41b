/*
 * Holds one error text per thread, which set_last_error replaces.
 */
#include "last_error.h"

namespace korvel {
namespace {
thread_local std::string g_last_error;
}

void set_last_error(std::string_view text) { g_last_error.assign(text); }

const std::string &last_error() { return g_last_error; }

}  // namespace korvel
