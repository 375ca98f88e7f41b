// The names an export gives the pictures of its frames, in one place for the
// native library's export, which writes them, and for the application, which
// looks after an export that stopped before its end: a frame's picture is
// <export folder>/<TIFF or JPEG>/<stem>.<tif or jpg>, its stem the file name
// of its raw without the last extension, made distinct among the frames of
// the export.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// The folder and the extension of the format "tiff" or "jpeg": "TIFF" and
// "tif", "JPEG" and "jpg".
std::string_view export_folder_name(std::string_view format);
std::string_view export_extension(std::string_view format);

// The stem of the frame at `position` of the export whose raw is named
// `raw_name` (a file name, as its bytes): the name without its last
// extension, or "frame_" and `position` + 1 in at least two digits when the
// raw has no file name ("", "." or "..").
std::string export_stem_of(std::string_view raw_name, std::size_t position);

// The stems made distinct, in order: a stem met again gets "-2", "-3", ...
// (the first suffix that no other frame's name uses), so that two scans
// IMG_0001.CR2 and IMG_0001.DNG, or a frame listed twice, each keep a file.
std::vector<std::string> distinct_export_stems(std::vector<std::string> stems);

}  // namespace korvel
