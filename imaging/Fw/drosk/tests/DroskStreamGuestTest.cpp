// The byte streams as the 32-bit DLL runs them, beside the host build: the
// same scripts on streams of the same addresses, served by one server on
// 127.0.0.1, give the same transcripts (bytes read, positions, lengths,
// statuses, error codes and texts). The DLL's network stream reaches the
// server through the emulated process's internet calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"
#include "loopback_http_server.h"
#include "temp_dir.h"

namespace drosk_stream_guest_test {

using ima_guest_testing::ImaGuestSession;
using korvel::testing::LoopbackHttpServer;

// Both builds get the same 65536 bytes for their answer, so a difference between two transcripts
// cannot come from unequal room.
constexpr std::uint32_t kRoom = 1 << 16;

struct Script {
  std::string path, mode;
  bool window;
  std::string operations;
};

std::string hostTranscript(const std::string &specifier, const Script &s) {
  // The zero fill makes the result an empty string should the call write nothing. The return
  // copies the text up to the first zero byte into a string before the vector goes.
  std::vector<char> out(kRoom, 0);
  DroskStreamScriptText(specifier.c_str(), s.mode.c_str(), s.window ? 1 : 0, s.operations.c_str(), out.data(), kRoom);
  return out.data();
}

std::string guestTranscript(ImaGuestSession &guest, const std::string &specifier, const Script &s) {
  const std::uint32_t out = guest.reserve(kRoom);
  // The DLL takes 32-bit values, so each text goes in through putText and the answer's room
  // through reserve. The six arguments stand in the same order as in hostTranscript; a change to
  // one call needs the same change in the other.
  guest.call("DroskStreamScriptText", {guest.putText(specifier), guest.putText(s.mode), s.window ? 1u : 0u,
                                       guest.putText(s.operations), out, kRoom});
  return guest.text(out);
}

TEST(DroskStreamGuest, NetworkStreamsAnswerAsTheHostBuild) {
  // 3145728 bytes. Multiplying by 7 makes the low byte run through all 256 values, and i / 4096
  // shifts that run by one in every 4 KiB block: byte 0 is 0, byte 4096 is 1. A read from a
  // neighbouring block therefore shows, while the pattern repeats after 1 MiB.
  std::string big(3 << 20, 0);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 4096);
  // Plain strings are whole raw answers. /short promises 20 bytes and sends 4, /nothing sends none
  // at all, and /odd puts a control byte and a byte outside ASCII into its status line, so the
  // builds are also compared on how they treat such text.
  LoopbackHttpServer server({{"/digits", LoopbackHttpServer::ok("0123456789")},
                             {"/big", LoopbackHttpServer::ok(big)},
                             {"/moved", LoopbackHttpServer::redirect("/digits")},
                             {"/empty", LoopbackHttpServer::ok("")},
                             {"/short", "HTTP/1.1 200 OK\r\nContent-Length: 20\r\nConnection: close\r\n\r\n0123"},
                             {"/nothing", ""},
                             {"/loop", LoopbackHttpServer::redirect("/loop")},
                             {"/to-ftp", LoopbackHttpServer::redirect("ftp://127.0.0.1/x")},
                             {"/silent", LoopbackHttpServer::kSilent},
                             {"/forbidden", LoopbackHttpServer::answer("403 Forbidden", "no")},
                             {"/odd", "HTTP/1.1 418 I\x01m \xe9 teapot\r\nContent-Length: 0\r\n\r\n"}},
                            256);
  // Written for a body of 10 bytes. Position 10 is the last one allowed, so 11 is refused, as is 1
  // from the end. 4294967298 is 2^32 + 2 and would become 2 if cut to 32 bits; the read 3 after it
  // gives "89" because the refused seek left the position at 8.
  const std::string moves = "read 4;tell;length;position 8;read 5;read 5;position 11;seek -3 2;read 16;"
                            "seek -4 1;read 2;seek 0 3;seek 1 2;seek 4294967298 0;read 3;position 4294967301;tell;length;write 2";
  // The checks at the end use entries 0, 11 and 13 by index, so a new script belongs at the end of
  // the list. The /big script asks for 4 MiB of a 3 MiB body, then reads 12 bytes from 1048570,
  // six on either side of the 1 MiB mark.
  const Script scripts[] = {
      {"/digits", "rb", false, moves},
      {"/digits", "rb", true, moves},
      {"/moved", "rb", false, "read 16;read 1"},
      {"/digits", "rb", false, "window 3 4;read 3;length;read 9;seek -1 2;read 1;window 2 3;seek 5 0"},
      {"/digits", "rb", false, "window 12 0;length;read 1"},
      {"/big", "rb", false, "length;read 4194304;tell;seek 1048570 0;read 12;read 0;read -1"},
      {"/digits", "wb", false, "read 1"},
      {"/missing", "rb", false, "read 1"},
      {"/empty", "rb", true, "read 1"},
      {"/short", "rb", false, "read 1"},
      {"/nothing", "rb", false, "read 1"},
      {"/loop", "rb", false, "read 1"},
      {"/to-ftp", "rb", false, "read 1"},
      {"/forbidden", "rb", false, "read 1"},
      {"/odd", "rb", false, "read 1"},
  };
  ImaGuestSession guest;
  for (const Script &s : scripts) {
    // Both builds must get the identical address, port included, because the text of a failed open
    // quotes it.
    const std::string specifier = server.url(s.path);
    const std::string host = hostTranscript(specifier, s);
    EXPECT_EQ(guestTranscript(guest, specifier, s), host) << s.path << " " << s.operations;
  }

  // A server that answers nothing holds neither build past the time-out.
  {
    // Set only after the scripts above have run, so that none of their fetches is held to this
    // short limit.
    korvel::testing::ScopedEnv timeout("KORVEL_NETWORK_TIMEOUT", "1");
    const Script silent = {"/silent", "rb", false, "read 1"};
    const std::string host = hostTranscript(server.url(silent.path), silent);
    // The host's text is checked against a literal and the guest's against the host's, which holds
    // both to the same words.
    EXPECT_EQ(host, "open: null error 22 Unable to open, " + server.url(silent.path) +
                        " (system error code=12002, System Error 12002 occurred: The server sent nothing for longer "
                        "than the network stream waits (KORVEL_NETWORK_TIMEOUT), or the whole fetch took longer than "
                        "it may (KORVEL_NETWORK_TOTAL_TIMEOUT))\n");
    EXPECT_EQ(guestTranscript(guest, server.url(silent.path), silent), host);
  }

  // What both agree on is the stream's behaviour, not an empty answer.
  const std::string url = server.url("/digits");
  const std::string refused = "The operation is refused: a position outside the resource, a bad origin or argument";
  // A refused move gives status 12016 with error 20, and the next operation that succeeds puts the
  // status back to 0. The refused write differs: its status is -1 and its error 24, with no system
  // code in the text.
  EXPECT_EQ(hostTranscript(url, scripts[0]),
            "open: status 0\n"
            "read 4: 4 [0123] status 0\n"
            "tell: 0 at 4 status 0\n"
            "length: 10 status 0\n"
            "position 8: 0 status 0\n"
            "read 5: 2 [89] status 0\n"
            "read 5: 0 status 0\n"
            "position 11: -1 status 12016 error 20 (system error code=12016, System Error 12016 occurred: " + refused + ")\n"
            "seek -3 2: 0 status 0\n"
            "read 16: 3 [789] status 0\n"
            "seek -4 1: 0 status 0\n"
            "read 2: 2 [67] status 0\n"
            "seek 0 3: -1 status 12016 error 20 (system error code=12016, System Error 12016 occurred: " + refused + ")\n"
            "seek 1 2: -1 status 12016 error 20 (system error code=12016, System Error 12016 occurred: " + refused + ")\n"
            "seek 4294967298 0: -1 status 12016 error 20 (system error code=12016, System Error 12016 occurred: " + refused + ")\n"
            "read 3: 2 [89] status 0\n"
            "position 4294967301: -1 status 12016 error 20 (system error code=12016, System Error 12016 occurred: " + refused + ")\n"
            "tell: 0 at 10 status 0\n"
            "length: 10 status 0\n"
            "write 2: -1 status -1 error 24 Write Access to Network Stream is not supported\n");
  // Entry 11 is the /loop script. Each answer sends the client back to the same address, so only
  // the limit on redirects ends the fetch, and the text quotes the last status line received.
  EXPECT_EQ(hostTranscript(server.url("/loop"), scripts[11]),
            "open: null error 22 Unable to open, " + server.url("/loop") +
                " (system error code=12156, System Error 12156 occurred: A redirect was refused: one too many, to "
                "another scheme than http, or to an address holding a user name or password; the server answered "
                "\"HTTP/1.1 302 Found\")\n");
  EXPECT_EQ(hostTranscript(server.url("/forbidden"), scripts[13]),
            "open: null error 22 Unable to open, " + server.url("/forbidden") +
                " (system error code=12003, System Error 12003 occurred: The server refused the request; the server "
                "answered \"HTTP/1.1 403 Forbidden\")\n");
}

}  // namespace drosk_stream_guest_test
