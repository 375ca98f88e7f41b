// The export boundary: every failure of a call becomes its reply.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "json_writer.h"

namespace korvel {

// Runs a JSON-returning call. A `Failure` becomes the error reply with its
// text; any other exception, including one raised on a worker of the
// data-parallel pool on the call's behalf, becomes "internal error: <message>"
// ("panic" when it carries no text). Never returns NULL.
char *trap_json(const std::function<Json()> &work);

// Runs a byte-returning call. On failure returns NULL, writes 0 through
// `out_len` and sets the thread's last error: the `Failure`'s text, or
// "internal error while rendering" for any other exception.
std::uint8_t *trap_bytes(std::size_t *out_len, const std::function<std::vector<std::uint8_t>()> &work);

}  // namespace korvel
