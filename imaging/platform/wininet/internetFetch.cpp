#include "internetFetch.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "KorvelInternet.h"
#include "internetLimits.h"

namespace internet_fetch {

struct UrlFree {
  void operator()(CURLU *url) const { curl_url_cleanup(url); }
};
struct EasyFree {
  void operator()(CURL *easy) const { curl_easy_cleanup(easy); }
};

// What the transfer writes into. Every byte received counts against the
// limit, as libcurl reports it before it reads the answer: the headers of
// every answer, and the body as it came (a chunked body's framing and
// trailers too), so that no part of an answer can go on without end. The
// headers count against a bound of their own besides: libcurl keeps every
// header line it is given (trailers too) at several times its length, so
// that headers within the size limit could still take gigabytes.
struct Sink {
  std::string *body;
  std::string *answer;
  std::int64_t mostBytes;
  std::int64_t received = 0;
  std::int64_t headerBytes = 0;
  bool tooLarge = false;
  // The address of the next request, refused: a redirect's.
  bool refusedAddress = false;
  CURL *easy = nullptr;
};

// libcurl ends the transfer with a write error when less is taken.
std::size_t append(char *data, std::size_t size, std::size_t count, void *target) {
  auto *sink = static_cast<Sink *>(target);
  const std::size_t n = size * count;
  if (sink->tooLarge) return 0;
  sink->body->append(data, n);
  return n;
}

// Each answer's first header line is its status line: the last one seen is
// the answer kept.
std::size_t header(char *data, std::size_t size, std::size_t count, void *target) {
  auto *sink = static_cast<Sink *>(target);
  const std::size_t n = size * count;
  sink->headerBytes += static_cast<std::int64_t>(n);
  if (sink->headerBytes > kInternetMostHeaderBytes) sink->tooLarge = true;
  if (sink->tooLarge) return 0;
  if (n >= 5 && std::string(data, 5) == "HTTP/") {
    std::string line(data, std::min(n, kInternetMostAnswerText));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    for (char &c : line) c = c >= ' ' && c <= '~' ? c : '?';
    *sink->answer = line;
  }
  return n;
}

// The bytes as they come off the connection, before libcurl reads them.
// It cannot end the transfer itself: the next write, header or progress
// call does.
int received(CURL *, curl_infotype type, char *, std::size_t size, void *target) {
  auto *sink = static_cast<Sink *>(target);
  if (type != CURLINFO_HEADER_IN && type != CURLINFO_DATA_IN) return 0;
  if (static_cast<std::int64_t>(size) > sink->mostBytes - sink->received) sink->tooLarge = true;
  else sink->received += static_cast<std::int64_t>(size);
  return 0;
}

int progress(void *target, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Sink *>(target)->tooLarge ? 1 : 0;
}

// The parsed address: 0, or why it is refused. libcurl would read
// "http:/name" or "http:name" as an address of host "name": only the full
// form is taken, so that a path is never looked up as a host.
std::uint32_t parse(const std::string &text, CURLU *url) {
  std::string start = text.substr(0, 7);
  for (char &c : start) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (start.rfind("http:", 0) == 0 && start != "http://") return kInternetErrorInvalidUrl;
  if (curl_url_set(url, CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return kInternetErrorInvalidUrl;
  char *part = nullptr;
  if (curl_url_get(url, CURLUPART_SCHEME, &part, 0) != CURLUE_OK) return kInternetErrorInvalidUrl;
  const bool http = std::string(part) == "http";
  curl_free(part);
  if (!http) return kInternetErrorUnrecognizedScheme;
  // Credentials would travel in the clear: refused rather than sent.
  for (const CURLUPart secret : {CURLUPART_USER, CURLUPART_PASSWORD}) {
    part = nullptr;
    const CURLUcode got = curl_url_get(url, secret, &part, 0);
    curl_free(part);
    if (got == CURLUE_OK) return kInternetErrorInvalidUrl;
  }
  return 0;
}

// Before every request, the caller's and each redirect's: the address a
// redirect names passes the caller's rule, so that a server cannot make the
// fetch send credentials it put into a Location.
int beforeRequest(void *target, char *, char *, int, int) {
  auto *sink = static_cast<Sink *>(target);
  char *address = nullptr;
  const std::unique_ptr<CURLU, UrlFree> url(curl_url());
  if (!url || curl_easy_getinfo(sink->easy, CURLINFO_EFFECTIVE_URL, &address) != CURLE_OK || address == nullptr ||
      parse(address, url.get()) != 0) {
    sink->refusedAddress = true;
    return CURL_PREREQFUNC_ABORT;
  }
  return CURL_PREREQFUNC_OK;
}

// `status` is the last answer's status: a scheme refused after a redirect
// is the redirect's; refused otherwise, the answer was not HTTP (libcurl
// takes an answer without a status line for HTTP/0.9, which it refuses).
std::uint32_t transferError(CURLcode code, long status) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return kInternetErrorTimeout;
    case CURLE_URL_MALFORMAT: return kInternetErrorInvalidUrl;
    case CURLE_COULDNT_RESOLVE_HOST: return kInternetErrorNameNotResolved;
    case CURLE_COULDNT_CONNECT: return kInternetErrorCannotConnect;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return status >= 300 && status < 400 ? kInternetErrorRedirectFailed : kInternetErrorInvalidServerResponse;
    case CURLE_TOO_MANY_REDIRECTS: return kInternetErrorRedirectFailed;
    case CURLE_FILESIZE_EXCEEDED: return kInternetErrorTooLarge;
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE: return kInternetErrorConnectionAborted;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR: return kInternetErrorConnectionReset;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING: return kInternetErrorInvalidServerResponse;
    default: return kInternetErrorInternal;
  }
}

std::uint32_t statusError(long status) {
  if (status >= 200 && status < 300) return 0;
  if (status == 404 || status == 410) return kInternetErrorItemNotFound;
  return kInternetErrorExtended;
}

}  // namespace internet_fetch

std::uint32_t internetFetch(const std::string &text, const std::string &agent, std::string &body,
                            std::string &answer) {
  using namespace internet_fetch;
  static std::once_flag started;
  std::call_once(started, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  body.clear();
  answer.clear();

  const std::unique_ptr<CURLU, UrlFree> url(curl_url());
  const std::unique_ptr<CURL, EasyFree> easy(curl_easy_init());
  if (!url || !easy) return kInternetErrorInternal;
  if (const std::uint32_t refused = parse(text, url.get()); refused != 0) return refused;

  const InternetLimits limits = internetLimits();
  CURL *e = easy.get();
  Sink sink{&body, &answer, limits.mostBytes};
  sink.easy = e;
  curl_easy_setopt(e, CURLOPT_CURLU, url.get());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, kInternetMostRedirects);
  // Direct access: no proxy, whatever the environment names.
  curl_easy_setopt(e, CURLOPT_PROXY, "");
  curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_USERAGENT, agent.c_str());
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, static_cast<long>(limits.timeoutSeconds));
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.timeoutSeconds));
  curl_easy_setopt(e, CURLOPT_TIMEOUT, static_cast<long>(limits.totalSeconds));
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.mostBytes));
  // The bytes as the server sends them: no content decoding.
  curl_easy_setopt(e, CURLOPT_HTTP_CONTENT_DECODING, 0L);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &append);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &header);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &sink);
  // libcurl reports the bytes received only to a verbose transfer's
  // debug call, which then takes its texts too (and prints nothing).
  curl_easy_setopt(e, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(e, CURLOPT_DEBUGFUNCTION, &received);
  curl_easy_setopt(e, CURLOPT_DEBUGDATA, &sink);
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &progress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, &sink);
  curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, &beforeRequest);
  curl_easy_setopt(e, CURLOPT_PREREQDATA, &sink);

  const CURLcode result = curl_easy_perform(e);
  long status = 0;
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
  std::uint32_t error = 0;
  if (sink.tooLarge) error = kInternetErrorTooLarge;
  else if (sink.refusedAddress) error = kInternetErrorRedirectFailed;
  else if (result != CURLE_OK) error = transferError(result, status);
  else error = statusError(status);
  if (error != 0) body.clear();
  return error;
}
