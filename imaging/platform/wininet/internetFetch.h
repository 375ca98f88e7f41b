// One resource fetched over HTTP with libcurl, whole: plain "http:"
// addresses only, no proxy, no credentials, redirects followed only to
// "http:" addresses and at most kInternetMostRedirects of them, every byte
// received and the waits bounded (internetLimits.h), the headers also by
// kInternetMostHeaderBytes. Only a final answer of 2xx
// gives a body.
#pragma once

#include <cstdint>
#include <string>

constexpr long kInternetMostRedirects = 10;
// The header lines of all the fetch's answers together, a chunked body's
// trailers among them.
constexpr std::int64_t kInternetMostHeaderBytes = 1 << 20;

// 0 with the body in `body`, or the layer's error code (KorvelInternet.h).
std::uint32_t internetFetch(const std::string &url, const std::string &agent, std::string &body);
