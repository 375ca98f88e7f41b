/*
 * Turns pf_ calls into lookups on one shared FakeNative and hands its scripted replies back as
 * newly allocated blocks. Text calls go through textCall, which sends progress once answer
 * returns; the two preview calls go through byteCall, which can fail with null and a per-thread
 * error. Arguments are recorded as strings, so a test compares plain text.
 */
#include "fake_native.h"

#include <cstdio>
#include <thread>

namespace {

FakeNative &fake() { return *fake_native(); }

// Written only by a null byte reply, so pf_last_error must run on the thread whose call failed.
thread_local std::string lastError;

std::string text(const char *value) { return value == nullptr ? std::string("(null)") : std::string(value); }

// Seventeen significant digits let a double survive the trip through text: 0.1 is recorded as
// 0.10000000000000001.
std::string number(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

// The callback receives a fresh counted text per step and must free it. Two threads with three
// steps make six callbacks and six texts.
void sendProgress(const FakeReply &reply, ProgressCallback callback) {
  if (callback == nullptr || reply.progress.empty()) return;
  auto sendAll = [&] {
    for (const auto &[step, fraction] : reply.progress) callback(fake().newText(step), fraction);
  };
  if (reply.progressThreads == 0) {
    sendAll();
    return;
  }
  std::vector<std::thread> threads;
  for (int i = 0; i < reply.progressThreads; ++i) threads.emplace_back(sendAll);
  // Joining here keeps reply and callback, captured by reference, alive while the threads use
  // them.
  for (std::thread &thread : threads) thread.join();
}

char *textCall(const std::string &function, std::vector<std::string> args, ProgressCallback callback = nullptr) {
  FakeReply reply = fake().answer(function, std::move(args), callback);
  sendProgress(reply, callback);
  return fake().newText(reply.text);
}

uint8_t *byteCall(const std::string &function, std::vector<std::string> args, size_t *length) {
  std::string name = function;
  for (const std::string &arg : args) name += ":" + arg;
  FakeReply reply = fake().answer(function, args);
  if (reply.nullBytes) {
    lastError = reply.lastError;
    *length = 0;
    return nullptr;
  }
  // bytesOf wins over echo, and echo over bytes. The call is already recorded, so a first
  // pf_scan_preview of scan 7 at size 256 echoes "pf_scan_preview:7:256#1".
  std::string bytes = reply.bytesOf ? reply.bytesOf(args)
                     : reply.echo  ? name + "#" + std::to_string(fake().count(function))
                                   : reply.bytes;
  *length = bytes.size();
  return fake().newBytes(bytes);
}

}  // namespace

extern "C" {

FakeNative *fake_native() {
  static FakeNative instance;
  return &instance;
}

char *pf_open(const char *resources, const char *work, const char *folder, ProgressCallback progress) {
  return textCall("pf_open", {text(resources), text(work), text(folder)}, progress);
}

char *pf_follow(const char *folder) { return textCall("pf_follow", {text(folder)}); }

// The reply is dropped, but its before hook and hold still take effect.
void pf_close(void) { fake().answer("pf_close", {}); }

char *pf_frame(const char *boxes_json, const char *engine_id, ProgressCallback progress) {
  return textCall("pf_frame", {text(boxes_json), text(engine_id)}, progress);
}

uint8_t *pf_preview(uint64_t frame, const char *edit_json, uint64_t size, size_t *out_len) {
  return byteCall("pf_preview", {std::to_string(frame), text(edit_json), std::to_string(size)}, out_len);
}

uint8_t *pf_scan_preview(uint64_t scan, uint64_t size, size_t *out_len) {
  return byteCall("pf_scan_preview", {std::to_string(scan), std::to_string(size)}, out_len);
}

char *pf_export(const char *request_json, ProgressCallback progress) {
  return textCall("pf_export", {text(request_json)}, progress);
}

char *pf_pick_neutral(uint64_t frame, const char *edit_json, double x, double y) {
  return textCall("pf_pick_neutral", {std::to_string(frame), text(edit_json), number(x), number(y)});
}

char *pf_set_engine(const char *engine_id, ProgressCallback progress) {
  return textCall("pf_set_engine", {text(engine_id)}, progress);
}

char *pf_set_colour_lock(bool on) { return textCall("pf_set_colour_lock", {on ? "true" : "false"}); }

char *pf_last_error(void) { return fake().newText(lastError); }

void pf_free_string(char *text) { fake().freeText(text); }

// The length must equal the one reported through out_len, or the free counts as bad and the block
// stays outstanding.
void pf_free_bytes(uint8_t *bytes, size_t length) { fake().freeBytes(bytes, length); }

}  // extern "C"
