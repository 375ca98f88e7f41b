// A CR3's boxes as the decoder's parser walks them, before it does. The
// parser goes from a box to the next by the box's size as it reads it (a
// 32-bit size; 1 for a 64-bit size after the name, which it takes as a
// signed one; 0 for a last box that runs to the end of the file) and
// opens the containers it knows, each a walk of its own as far as its
// size goes. It takes every size on trust: one that points back sends it
// over the boxes before again, counting each track it meets anew until its
// count of them wraps and it writes before its table of tracks, which ends
// the program; one past the box it lies in has its parent's walk go on
// from inside another box.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "raw_file.h"

namespace korvel {

// A box the parser meets: the names of the boxes it lies in and its own,
// one after the other as the parser strings them ("moovtrakmdia", up to a
// name's first NUL), where its contents start and how many bytes its size
// gives them (which may run past the end of the file), and the parser's
// count of the tracks met so far (from 0; -1 before the first).
struct Cr3Box {
  std::string path;
  std::uint64_t content_at = 0;
  std::uint64_t content_bytes = 0;
  int track = -1;
};

// Walks the boxes of the CR3 `file` as the decoder's parser does (the
// containers it opens, the headers it skips before a container's boxes,
// the sample descriptions it opens only for a video track's raw, its
// tracks counted wherever it meets one, at most 16, and no deeper than it
// goes), calling `visit` for each box it meets, in its order. Returns
// what is wrong with the first box that does not lie inside the box it
// lies in, or that gives a size the parser cannot go on from: "its box
// "free" at byte 1234 ..."; none when every box does (a box of the top
// level that runs past the end of the file is one of a file cut short,
// which the checks after the decoder's open tell).
std::optional<std::string> walk_cr3_boxes(const RawFile &file, const std::function<void(const Cr3Box &)> &visit = {});

// Throws `Failure` with "<where>: the raw's header is damaged: its box
// ..." when the walk above finds a box wrong, for a file that starts as a
// CR3 (a file type box of "crx ", which is what the decoder reads as one);
// other files pass untouched.
void check_cr3_boxes(const RawFile &file, const std::string &where);

}  // namespace korvel
