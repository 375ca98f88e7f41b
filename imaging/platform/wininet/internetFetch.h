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

// The longest status line kept of an answer.
constexpr std::size_t kInternetMostAnswerText = 200;

// 0 with the body in `body`, or the layer's error code (KorvelInternet.h);
// `answer` is the status line of the last answer received (empty when none
// came), cut to kInternetMostAnswerText, every byte outside printable
// ASCII a "?": the server's words go into error messages.
std::uint32_t internetFetch(const std::string &url, const std::string &agent, std::string &body,
                            std::string &answer);
