// How long a fetch may wait and how much it may hold, from the process
// environment: KORVEL_NETWORK_TIMEOUT (whole seconds, 1 to 3600; default
// 60) bounds connecting and any stretch in which the server sends nothing,
// so that a silent server cannot hold a caller for ever;
// KORVEL_NETWORK_TOTAL_TIMEOUT (1 to 86400; default 1800) bounds the whole
// fetch, so that neither can one that sends a byte now and then.
// KORVEL_NETWORK_MAX_BYTES (1 to 2^31 - 1; default 256 MiB) bounds the
// bytes received (headers, a chunked body's framing and trailers with the
// body, which the fetch keeps whole in memory). A value outside its range,
// or not a plain decimal number, leaves the default.
#pragma once

#include <cstdint>

struct InternetLimits {
  std::int64_t timeoutSeconds = 60;
  std::int64_t totalSeconds = 1800;
  std::int64_t mostBytes = 256 << 20;
};

InternetLimits internetLimits();
