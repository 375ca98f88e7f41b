// A small HTTP server on 127.0.0.1 for tests of the network stream. It
// listens on a port the system picks, serves at most a given number of
// connections one after another, and answers each request with the bytes
// its table gives for the request's path, sent exactly as written (status
// line, headers, body), then closes. So a short body, a server that closes
// early or a redirect loop is made by what it sends, not by timing. A path
// the table lacks gets a 404; the answer kSilent sends nothing and holds
// the connection until the client gives up, kHeadersThenSilent does the
// same after the headers of a 10-byte body. It stops by itself when its
// connections are served, and at the latest when it is destroyed.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace korvel::testing {

class LoopbackHttpServer {
 public:
  static constexpr const char *kSilent = "\x01silent";
  static constexpr const char *kHeadersThenSilent = "\x01headers";

  // "HTTP/1.1 <status>" with the body and its length.
  static std::string answer(const std::string &status, const std::string &body, const std::string &headers = "") {
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + headers + "\r\n" + body;
  }
  static std::string ok(const std::string &body) { return answer("200 OK", body); }
  static std::string redirect(const std::string &location) {
    return answer("302 Found", "", "Location: " + location + "\r\n");
  }

  LoopbackHttpServer(std::map<std::string, std::string> answers, int connections)
      : answers_(std::move(answers)), connections_(connections) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) throw std::runtime_error("no socket for the test server");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &size) != 0) {
      close(listener_);
      throw std::runtime_error("the test server cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  LoopbackHttpServer(const LoopbackHttpServer &) = delete;
  LoopbackHttpServer &operator=(const LoopbackHttpServer &) = delete;
  ~LoopbackHttpServer() {
    stop_ = true;
    thread_.join();
    close(listener_);
  }

  std::string url(const std::string &path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int port() const { return port_; }
  // The connections served so far.
  int served() const { return served_; }
  // The requests received so far (what came before the end of their
  // headers), in order; a connection that sent nothing adds none.
  std::vector<std::string> requests() const {
    std::lock_guard<std::mutex> guard(requestsLock_);
    return requests_;
  }

 private:
  // Waits until `fd` can be read or the server stops; false when it stops.
  bool readable(int fd) const {
    pollfd wanted{fd, POLLIN, 0};
    while (!stop_) {
      const int ready = poll(&wanted, 1, 50);
      if (ready > 0) return true;
      if (ready < 0) return false;
    }
    return false;
  }

  void serve() {
    while (served_ < connections_ && readable(listener_)) {
      const int client = accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      respond(client);
      close(client);
      ++served_;
    }
  }

  void respond(int client) {
    std::string request;
    char buffer[4096];
    bool closed = false;
    while (!closed && request.find("\r\n\r\n") == std::string::npos && request.size() < 65536 && readable(client)) {
      const ssize_t got = recv(client, buffer, sizeof buffer, 0);
      closed = got <= 0;
      if (!closed) request.append(buffer, static_cast<std::size_t>(got));
    }
    if (!request.empty()) {
      std::lock_guard<std::mutex> guard(requestsLock_);
      requests_.push_back(request);
    }
    if (closed) return;
    const std::size_t start = request.find(' ') + 1, end = request.find(' ', start);
    const std::string path = start == 0 || end == std::string::npos ? std::string() : request.substr(start, end - start);
    const auto found = answers_.find(path);
    const std::string reply = found == answers_.end() ? answer("404 Not Found", "not here") : found->second;
    if (reply == kSilent || reply == kHeadersThenSilent) {
      if (reply == kHeadersThenSilent) {
        const std::string headers = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n";
        if (send(client, headers.data(), headers.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(headers.size())) return;
      }
      // Nothing (more) is sent; the client's time-out ends the connection.
      while (readable(client) && recv(client, buffer, sizeof buffer, 0) > 0) {
      }
      return;
    }
    for (std::size_t sent = 0; sent < reply.size();) {
      const ssize_t n = send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
    shutdown(client, SHUT_WR);
    // Reads what the client still sends until it closes, so that closing
    // never resets a connection whose answer it has not read.
    while (readable(client) && recv(client, buffer, sizeof buffer, 0) > 0) {
    }
  }

  std::map<std::string, std::string> answers_;
  const int connections_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> served_{0};
  mutable std::mutex requestsLock_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

}  // namespace korvel::testing
