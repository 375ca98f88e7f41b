// The team of threads the decoder's OpenMP loops run on, set for the loops
// the calling thread starts while the setting lives (OpenMP keeps the
// number per thread), and put back as it was when it ends.
#pragma once

namespace korvel {

class DecoderTeam {
 public:
  // A team of `threads` from now on, on this thread; none set when
  // `threads` is 0.
  explicit DecoderTeam(int threads);
  ~DecoderTeam();
  DecoderTeam(const DecoderTeam &) = delete;
  DecoderTeam &operator=(const DecoderTeam &) = delete;

 private:
  int before_ = 0;
};

}  // namespace korvel
