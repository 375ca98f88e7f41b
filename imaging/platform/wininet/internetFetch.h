// One resource fetched over HTTP with libcurl, whole: plain "http:"
// addresses only, no proxy, no credentials, redirects followed only to
// "http:" addresses and at most kInternetMostRedirects of them, the body
// and the waits bounded (internetLimits.h). Only a final answer of 2xx
// gives a body.
#pragma once

#include <cstdint>
#include <string>

constexpr long kInternetMostRedirects = 10;

// 0 with the body in `body`, or the layer's error code (KorvelInternet.h).
std::uint32_t internetFetch(const std::string &url, const std::string &agent, std::string &body);
