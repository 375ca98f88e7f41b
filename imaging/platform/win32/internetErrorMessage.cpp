/*
 * Turns an internet layer's failure code into one English sentence by a linear search of a
 * constant table. Each row says whether the server's answer caused the failure, and only for such
 * rows is the caller's callback run and its result appended.
 */
#include "internetErrorMessage.h"

namespace internet_error_message {

// The text points to a string literal, so the table can be built at compile time and needs no
// cleanup.
struct Message {
  std::uint32_t code;
  const char *text;
  // Whether the failure is the server's answer, which the message names.
  bool answered;
};

// The numbers are KorvelInternet.h's (the internet layer's tests hold every
// one of its codes against this table).
constexpr Message kMessages[] = {
    {223, "The server's answer is larger than the network stream takes (KORVEL_NETWORK_MAX_BYTES)", true},
    {232, "The server's answer holds no bytes to read", true},
    {12002, "The server sent nothing for longer than the network stream waits (KORVEL_NETWORK_TIMEOUT), or the "
            "whole fetch took longer than it may (KORVEL_NETWORK_TOTAL_TIMEOUT)", false},
    {12003, "The server refused the request", true},
    {12004, "The internet layer failed inside (out of memory, or a failure of its own)", false},
    {12005, "The address is no valid http address, or it holds a user name or password", false},
    {12006, "The address names another scheme than http", false},
    {12007, "The server's name could not be resolved", false},
    {12016, "The operation is refused: a position outside the resource, a bad origin or argument", false},
    {12018, "The handle is not open as one of the kind the call takes", false},
    {12028, "The server has no such resource", true},
    {12029, "No connection to the server could be made", false},
    {12030, "The server closed the connection before its whole answer", false},
    {12031, "The connection to the server was reset", false},
    {12152, "The server's answer is not an HTTP answer", false},
    {12156, "A redirect was refused: one too many, to another scheme than http, or to an address holding a user "
            "name or password", true},
};

}  // namespace internet_error_message

std::string internetErrorMessage(std::uint32_t code, std::string (*answer)()) {
  for (const internet_error_message::Message &message : internet_error_message::kMessages) {
    if (message.code != code) continue;
    std::string text = message.text;
    // With the answer "HTTP/1.1 404 Not Found", code 12028 gives "The server has no such resource;
    // the server answered "HTTP/1.1 404 Not Found"". An empty answer leaves the table's text
    // alone, and for a row such as 12029 the callback isn't run at all.
    if (const std::string answered = message.answered ? answer() : std::string(); !answered.empty())
      text += "; the server answered \"" + answered + "\"";
    return text;
  }
  return std::string();
}
