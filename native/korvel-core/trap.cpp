/*
 * Runs a callable inside a try block and turns what it throws into a value a C caller can take.
 * JSON calls put success and failure through one reply, while byte calls return a block or null
 * and leave the reason in the last error.
 */
#include "trap.h"

#include <exception>
#include <new>
#include <string>

#include "c_strings.h"
#include "failure.h"
#include "last_error.h"

namespace korvel {
namespace {

std::string internal_message(const std::exception &e) {
  std::string what = e.what();
  return what.empty() ? "panic" : what;
}

}  // namespace

char *trap_json(const std::function<Json()> &work) {
  Json reply;
  try {
    reply = work();
  } catch (const Failure &f) {
    reply = error_reply(f.what());
  } catch (const std::bad_alloc &) {
    // A call that cannot get its memory fails; the process and the
    // application's unsaved work live on.
    reply = error_reply("internal error: out of memory");
  } catch (const std::exception &e) {
    // bad_alloc is a std::exception too, so its handler must stay above this one to be reached.
    reply = error_reply("internal error: " + internal_message(e));
  } catch (...) {
    reply = error_reply("internal error: panic");
  }
  return reply_to_c_string(reply);
}

std::uint8_t *trap_bytes(std::size_t *out_len, const std::function<std::vector<std::uint8_t>()> &work) {
  // Stands in for the length when the caller passes a null pointer.
  std::size_t ignored = 0;
  std::size_t &len = out_len != nullptr ? *out_len : ignored;
  len = 0;
  try {
    std::vector<std::uint8_t> bytes = work();
    std::uint8_t *block = new_byte_result(bytes);
    // Set only once the block exists, so a throw while making it leaves the length at 0.
    len = bytes.size();
    return block;
  } catch (const Failure &f) {
    set_last_error(f.what());
  } catch (...) {
    set_last_error("internal error while rendering");
  }
  return nullptr;
}

}  // namespace korvel
