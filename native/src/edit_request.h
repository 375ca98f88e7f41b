// Reading the user's edit of a frame and the export request. The readers are
// lenient by design: a missing, misspelt or unusable value takes its default,
// and only the export's folder and frame list can fail the request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "adjust.h"
#include "json_writer.h"
#include "preview_renderer.h"

namespace korvel {

// How strongly a render sharpens, replacing the edit's own sharpness unless
// it is `off`.
enum class SharpenLevel { off, low, medium, high };

// "low", "medium", "high" exactly; any other text, and anything that is not a
// text, is `off`.
SharpenLevel sharpen_level_of(const Json &value);

// The sharpness a level stands for (67, 133, 200), none for `off`.
std::optional<std::int32_t> sharpen_level_sharpness(SharpenLevel level);

// An edit as the renderers take it.
struct ParsedEdit {
  std::optional<EditValues> edit;  // none: no adjustment
  Orientation orientation;
  bool operator==(const ParsedEdit &) const = default;
};

// Reads an Edit object (see the data model of the edit keys): sliders from
// numbers, booleans or numeric texts, halves to even, clamped; the tone; the
// rotation and flips. A value that is not an object is no adjustment and no
// orientation, except for the sharpness a sharpen level sets.
ParsedEdit parse_edit(const Json &edit, SharpenLevel level);

// The sharpen level of a preview: the edit's own "sharpen" when the edit is
// an object and it is a text, else `off`.
SharpenLevel preview_sharpen_level(const Json &edit);

// ---- the export request ----

// "out" as a text. Throws "no output folder" when missing or not a text.
std::string read_export_folder(const Json &request);

// The frames to export, in list order, duplicates kept: the elements of a
// non-empty "frames" list that are non-negative integers below
// `frame_count`; all frames when "frames" is missing, not a list or empty.
// Throws "no frames to export" when no frame is left.
std::vector<std::size_t> read_export_frames(const Json &request, std::size_t frame_count);

// "sharpen" as the sharpen level of every frame.
SharpenLevel read_export_sharpen(const Json &request);

// One parsed edit per chosen frame: element f of "edits" for frame number f,
// an empty object when "edits" is not a list or is shorter.
std::vector<ParsedEdit> read_export_edits(const Json &request, const std::vector<std::size_t> &frames,
                                          SharpenLevel level);

// The text elements of "formats" in order; ["tiff"] when none is left. The
// texts are not checked here.
std::vector<std::string> read_export_formats(const Json &request);

// "record" as a text: the file in which the caller keeps its record of the
// running export, where the export notes each frame it has put in place
// (written_frames.h); empty when missing or not a text.
std::string read_export_record(const Json &request);

// The whole request, read in the order the export reads it.
struct ExportRequest {
  std::string folder;
  std::vector<std::size_t> frames;
  SharpenLevel sharpen = SharpenLevel::off;
  std::vector<ParsedEdit> edits;  // one per chosen frame
  std::vector<std::string> formats;
  std::string record;
};

// `read_export_folder` first (its failure comes before any other), then the
// frames, sharpen level, edits, formats and record.
ExportRequest read_export_request(const Json &request, std::size_t frame_count);

}  // namespace korvel
