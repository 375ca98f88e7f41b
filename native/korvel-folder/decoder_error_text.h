// The text of a failure the decoder reports by code, as the road passes it
// on to the user.
#pragma once

#include <string>

namespace korvel {

// The text of `code`, a failure LibRaw returned: a positive code is a
// system error (errno), told in the system's words; a negative one is the
// decoder's own, told in its words but where they are wrong for the user
// (its "Unsufficient memory" is "not enough memory to decode the raw").
std::string decoder_error_text(int code);

}  // namespace korvel
