// How each family of parameter-file text treats its lines. The engine's
// readers grew apart: they agree on 255-character lines and on what a
// comment is ("#", "*", CR, LF or nothing first), and differ in what an
// overlong line, a last line without a line feed, the case of a name and a
// line that does not scan mean. Every reader takes its row from here and
// reads through OrvLineReader, so the differences are written down once.
#pragma once

enum class OrvLongLine {
  // Its first 255 characters are dropped and the rest is the next line.
  restIsNextLine,
  // It ends the reading, without an error.
  endsReading,
};

enum class OrvBadLine {
  // A line that gives no "name = value" is passed over.
  skipped,
  // It stops the reading with "Error in line <n> of '<path>' during
  // <class>::readAscii()." (code 301).
  refused,
};

struct OrvLinePolicy {
  // The class and the operation that name the reader in its errors.
  const char *className;
  const char *operation;
  OrvLongLine longLine;
  // Whether a last line that no line feed ends is read.
  bool takesUnterminatedLastLine;
  // Names are compared after lower-casing them; else exactly.
  bool lowerCasesNames;
  // "name = value" needs blanks around "=" ("%s = %s": a name glued to
  // its "=" is one word); else the line splits at its first "=".
  bool needsBlanksAroundEquals;
  OrvBadLine badLine;
  // A line that is blank up to a comment character, or blank throughout,
  // is a comment too; else only the first character counts.
  bool skipsLeadingBlanks = false;
};

// ParameterReader and the classes built on it (scene balance, mapping
// headers): lower-cased names, split at "=", a last unterminated line lost.
inline constexpr OrvLinePolicy orvParameterReaderLines{"ParameterReader", "read", OrvLongLine::restIsNextLine, false, true,
                                                       false, OrvBadLine::refused};
// The rendering tuning file (its reader reports in the record's name):
// exact names, malformed lines passed over.
inline constexpr OrvLinePolicy orvSraDpiLines{"OrvSraParams", "readAscii", OrvLongLine::restIsNextLine, true, false, true,
                                              OrvBadLine::skipped};
// The common rendering files: exact names, a line that does not scan stops.
inline constexpr OrvLinePolicy orvCommonSraDataLines{"OrvCommonSraDataDPI", "readAscii", OrvLongLine::restIsNextLine, true, false,
                                                     true, OrvBadLine::refused};
inline constexpr OrvLinePolicy orvCommonSraFwdLutLines{"OrvCommonSraFwdLutDPI", "readAscii", OrvLongLine::restIsNextLine, true,
                                                       false, true, OrvBadLine::refused};
inline constexpr OrvLinePolicy orvCommonSraBkLutLines{"OrvCommonSraBkLutDPI", "readAscii", OrvLongLine::restIsNextLine, true,
                                                      false, true, OrvBadLine::refused};
// The product-code table: rows of numbers; an overlong line ends the table.
inline constexpr OrvLinePolicy orvProdCodeTableLines{"OrvCommonProdCodeTable", "initialize", OrvLongLine::endsReading, true, false,
                                                     false, OrvBadLine::skipped};
// The three-band table files and the list file that names them: exact
// names, a line that does not scan stops.
inline constexpr OrvLinePolicy orvCommon3BandLutLines{"OrvCommon3BandLutDPI", "readAscii", OrvLongLine::restIsNextLine,
                                                      true, false, true, OrvBadLine::refused};
inline constexpr OrvLinePolicy orv3BandLutListLines{"Orv3BandLutCapability", "initialize", OrvLongLine::restIsNextLine,
                                                    true, false, true, OrvBadLine::refused};
// The scanner table options: names in any case, "name = value" with its
// blanks, other lines passed over; an overlong line ends the file.
inline constexpr OrvLinePolicy orvSCPLutDpiLines{"OrvSCPLutDPI", "readAscii", OrvLongLine::endsReading, true, true, true,
                                                 OrvBadLine::skipped};
// Noise tables: names in any case with their blanks around "=", other lines
// passed over (one word ends the header only when it is "noiseTable").
inline constexpr OrvLinePolicy orvNoiseTableLines{"OrvNoiseTable", "init", OrvLongLine::restIsNextLine, true, true, true,
                                                  OrvBadLine::skipped};
// The DRA parameter file and its curve files: exact names, "name = value"
// with its blanks, other lines passed over.
inline constexpr OrvLinePolicy orvDraDpiLines{"OrvDraDPI", "readAscii", OrvLongLine::restIsNextLine, true, false, true,
                                              OrvBadLine::skipped};
// The CNA parameter file: exact names, "name = value" with its blanks; a
// line that does not scan stops with the reader's own "Error on line".
inline constexpr OrvLinePolicy orvCnaDpiLines{"OrvCnaDPI", "readAscii", OrvLongLine::restIsNextLine, true, false, true,
                                              OrvBadLine::refused};
// The flesh detection's probability tables: keywords in any case, split at
// blanks, tabs, "=" and ","; the last line is read without its line feed.
inline constexpr OrvLinePolicy orvCondProbTableLines{"OrvCondProbTableDPI", "operator>>", OrvLongLine::restIsNextLine,
                                                     true, true, false, OrvBadLine::refused};
// The film-contrast table, parameter and mapping files: exact names,
// "name = value" with its blanks; a line that does not scan stops with the
// reader's "Error on line <n> in '<path>'.".
inline constexpr OrvLinePolicy orvFugcLutLines{"OrvFugcLutDpi", "readAscii", OrvLongLine::restIsNextLine, true, false,
                                               true, OrvBadLine::refused};
inline constexpr OrvLinePolicy orvFugcParamsLines{"OrvFugcParamsDpi", "readAscii", OrvLongLine::restIsNextLine, true,
                                                  false, true, OrvBadLine::refused};
inline constexpr OrvLinePolicy orvFugcMappingLines{"OrvFugcMappingDpi", "readAscii", OrvLongLine::restIsNextLine, true,
                                                   false, true, OrvBadLine::refused};
// The lens-falloff file: names in any case, "name = value" with its
// blanks, other lines passed over; an overlong line ends the file.
inline constexpr OrvLinePolicy orvFalloffDpiLines{"OrvFalloffDPI", "readAscii", OrvLongLine::endsReading, true, true,
                                                  true, OrvBadLine::skipped};
// Dei's parameter file: exact names, "name = value" with its blanks, a
// comment may be indented, a line that does not scan stops.
inline constexpr OrvLinePolicy orvDeiDpiLines{"OrvDeiDPI", "readAscii", OrvLongLine::restIsNextLine, true, false, true,
                                              OrvBadLine::refused, true};
// The exposure table: rows of numbers up to the first word that is not one.
inline constexpr OrvLinePolicy orvCalcExposureLines{"OrvCalcExposureDPI", "readAscii", OrvLongLine::restIsNextLine,
                                                    true, false, false, OrvBadLine::skipped};
// The order-orientation file: names in any case, "%s = %s"; lines that do
// not scan are passed over, an unknown name is refused by the class, and an
// overlong line ends the file.
inline constexpr OrvLinePolicy orvOrderOrientationLines{"OrvOrderOrientationDPI", "readAscii",
                                                        OrvLongLine::endsReading, true, true, true,
                                                        OrvBadLine::skipped};
// The pan-detection file: exact names, "%s = %s", a line that does not scan
// stops.
inline constexpr OrvLinePolicy orvPanDetectLines{"OrvPanDetectDPI", "readAscii", OrvLongLine::restIsNextLine, true,
                                                 false, true, OrvBadLine::refused};
// The colour-button file: names in any case, "%s = %s", a line that does
// not scan stops.
inline constexpr OrvLinePolicy orvColorAdjustLines{"OrvColorAdjustDPI", "readAscii", OrvLongLine::restIsNextLine,
                                                   true, true, true, OrvBadLine::refused};
// The debug-text file: exact names; markers and lines that give no
// "name = value" are passed over (the class refuses unknown names).
inline constexpr OrvLinePolicy orvDttLines{"OrvDttDPI", "readAscii", OrvLongLine::restIsNextLine, true, false, false,
                                           OrvBadLine::skipped};
