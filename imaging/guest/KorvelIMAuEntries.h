// The entry table of the imaging library: every routine that the native
// library (and the tests that compare the two builds) runs in the emulated
// process, as an extern "C" function with its calling convention. The build
// writes the DLL's exports from the names below, in their order; a test
// checks the DLL's export directory against this list both ways.
//
// Arguments and results are 32-bit words in the DLL; texts and output
// buffers are addresses in the caller's memory. Each entry unpacks its words
// and calls the library's own C++ code.
#pragma once

#include <cstdint>

struct OrvImageData;
struct SbaParams;
struct SbaFOSResults;
struct SbaExposureRecord;
struct SbaPreferenceRecord;
class OrvDraParams;
class OrvDraCapabilityImpl;
class OrvCnaCapabilityImpl;
class OrvError;
template <class T>
class DroskSmartPtr;
class OrvFleshCapabilityImpl;
class OrvScene;
class OrvContrastAdjustCapabilityImpl;
class OrvError;
template <class T>
class DroskSmartPtr;

#if defined(__i386__)
#define IMA_CDECL __attribute__((cdecl))
#define IMA_THISCALL __attribute__((thiscall))
#else
#define IMA_CDECL
#define IMA_THISCALL
#endif

// The scene-balance routines, declared with their records in SbaEntries.h.
#define KORVEL_IMAU_SBA_ENTRY_NAMES "createAlgData", "SbaBuildSCPLuts", "SbaDecodePcode", "Sba", "Preference", \
                                    "SbaCalcFosResults", "Makesfs", "_sbaCalcDens", \
                                    "SbuReadSetupFile"

// The byte streams: a script of operations on a stream the factory makes.
#define KORVEL_IMAU_STREAM_ENTRY_NAMES "DroskStreamScriptText"

// The random-access readers over a tiled image.
#define KORVEL_IMAU_RANDOM_ITER_ENTRY_NAMES "ImaRandomIterReads"

// The rendering tables and the product-code table.
#define KORVEL_IMAU_SRA_ENTRY_NAMES "OrvSraBuildTables", "OrvProdCodeTableAnswers"

// The TIFF toolkit: a small file written into memory, the PackBits codec.
#define KORVEL_IMAU_TIFF_ENTRY_NAMES "TiffWriteMemoryFile", "TiffPackBitsEncode", "TiffPackBitsDecode"

// The scanner tables of a frame.
#define KORVEL_IMAU_SCP_LUT_ENTRY_NAMES "OrvSCPLutBuildTables"

// The metadata toolkit's XML readers: definitions, translation tables, instances.
#define KORVEL_IMAU_PMT_XML_ENTRY_NAMES "PmtXmlDefinitionText", "PmtXmlTranslationTableText", "PmtXmlInstanceText", \
                                        "ImaPersistGroupsText", "ImaPersistGroupsGraphText", "ImaGraphTextReadBack"

// The scene balance of one frame through the capability's passes.
#define KORVEL_IMAU_SBA_CAPABILITY_ENTRY_NAMES "OrvSbaBalanceScene"

// Hexadecimal digits and doubles as the dumps, labels and messages write them.
#define KORVEL_IMAU_HEX_TEXT_ENTRY_NAMES "ImaHexDigitsText", "ImaNumberTextOf"

// The tone tables' routines that the native library runs on objects it lays
// out itself (methods: the object in ECX).
#define KORVEL_IMAU_CNA_DRA_ENTRY_NAMES "OrvDraParamsConstruct", "OrvDraCapabilityImplGenerateLut", \
                                        "OrvCnaCapabilityImplRunAnalysis"

// The flesh analysis of one frame on an object that the caller laid out.
#define KORVEL_IMAU_FLESH_ENTRY_NAMES "OrvFleshCapabilityImplAnalyze"

// The defect engine: one detection and one fix of the caller's pictures.
#define KORVEL_IMAU_DEFECT_ENTRY_NAMES "DRdetectAndFix"

// The Exif library's FlashPix layouts.
#define KORVEL_IMAU_EXIF_FPXR_ENTRY_NAMES "ExifFpxrLayouts"

// The skin regions of a frame: labelling, detection and region evidence.
#define KORVEL_IMAU_SKIN_REGION_ENTRY_NAMES "OrvSkinLabelPlane", "OrvSkinRegionDetect", "OrvSkinRegionEvidence"

// The contrast adjustment's slope constraint (a method: the object in ECX).
#define KORVEL_IMAU_CONTRAST_ENTRY_NAMES "OrvContrastAdjustConstrainSlope"

// The exported C interface for a host program (api/PIExports.h); a host
// calls these natively, the emulated process never does.
#define KORVEL_IMAU_PI_ENTRY_NAMES "PIBegin", "PIEnd", "PIOrvaneStartNewRoll", "PIOrvaneAddScene", \
                                   "PIOrvaneEndRoll", "PIOrvaneAnalyzeRoll", "PIOrvaneAnalyzeScene", \
                                   "PIOrvaneColorSceneBalancePlanar", "PIOrvaneDeleteRoll", "PIOrvaneDeleteScene", \
                                   "PIColorCorrectColNegPlanarScan", "PIColorCorrectColNegPlanarSave", \
                                   "PIColorCorrectColRevPlanar", "PIScaleAndRotatePlanar", "PIRotatePlanar", \
                                   "PIColorAdjustPlanar", "PIFileSpecsPlanar_8", "PIFileOpenPlanar", "PISaveFilePlanar_8"

// A roll on a processing path named by the caller (api/OrvaneStartRollOnPath.h),
// for the engine's paths that no roll type chooses.
#define KORVEL_IMAU_ROLL_PATH_ENTRY_NAMES "OrvaneStartRollOnPath"

// Exports named apart from the routine they export ("export=routine"), and
// the exports that are data. With the names below they make the DLL's
// module-definition file, which the build writes (cmake/KorvelDefFile.cmake).
#define KORVEL_IMAU_EXPORT_ALIASES "_sbaCalcDens=SbaCalcDens"
#define KORVEL_IMAU_DATA_EXPORTS "KorvelIMAuLayout"

// Every entry name, in the order of the DLL's exports.
#define KORVEL_IMAU_ENTRY_NAMES                                                                       \
  "DroskPtstringRepresent", "DroskPtstringAppend", "DroskPtstringInsert", "DroskPtstringErase",       \
      "DroskPtstringSubstr", "DroskPtstringFind", "DroskCountFamilyHold", "DroskCountFamilyRelease",  \
      "DroskCountFamilyClassName", "DroskSimplifyTypeName", "DroskReadableTypeName", KORVEL_IMAU_STREAM_ENTRY_NAMES,     \
      "ImaValueConvertNumber",                                                                      \
      "ImaValueCompare", "ImaDataTypeMinMax", "ImaSimpleDataOrgLayout", "ImaQuantizeKernel",                  \
      "ImaPrepareSeparableKernels", "ImaCopyConvert", "ImaXyCoordSpaceConvertRange", "PmtCoreTreeText", KORVEL_IMAU_PMT_XML_ENTRY_NAMES,                    \
      "OrvImageDataCopyToIemImage", "OrvImageDataApplyLut", "OrvImageDataBlockAverage",                                                         \
      KORVEL_IMAU_SBA_ENTRY_NAMES, "KorvelIMAuLayout",                 \
      "ImaBufferPairIterState", "ImaPairCopyComputeOutput", "ImaTiledImageTiles",                  \
      KORVEL_IMAU_RANDOM_ITER_ENTRY_NAMES, KORVEL_IMAU_SRA_ENTRY_NAMES, "ImaPointChainRender",  \
      "ImaRenderProbeGraph", KORVEL_IMAU_TIFF_ENTRY_NAMES, "ImaSinkOverItsSourceText",   \
      "ImaJpegSourceText",                                                                          \
      KORVEL_IMAU_SCP_LUT_ENTRY_NAMES, KORVEL_IMAU_HEX_TEXT_ENTRY_NAMES, KORVEL_IMAU_SBA_CAPABILITY_ENTRY_NAMES, \
      KORVEL_IMAU_CNA_DRA_ENTRY_NAMES, KORVEL_IMAU_FLESH_ENTRY_NAMES, KORVEL_IMAU_SKIN_REGION_ENTRY_NAMES, \
      KORVEL_IMAU_CONTRAST_ENTRY_NAMES, "ImaEBPRender", "BBASFilterRender", KORVEL_IMAU_DEFECT_ENTRY_NAMES, \
      KORVEL_IMAU_EXIF_FPXR_ENTRY_NAMES, KORVEL_IMAU_PI_ENTRY_NAMES, KORVEL_IMAU_ROLL_PATH_ENTRY_NAMES

extern "C" {

// ---- shared strings ----
//
// The result string's representation is written to `out` as its count and
// length (little-endian 32-bit words), the characters and the zero byte;
// the result is the representation's size class in bytes (0 for the shared
// empty representation).

// A string made from `length` bytes of `text`.
std::uint32_t IMA_CDECL DroskPtstringRepresent(const char *text, std::uint32_t length, std::uint8_t *out);
// A copy of the first text with the second appended to the copy.
std::uint32_t IMA_CDECL DroskPtstringAppend(const char *text, std::uint32_t length, const char *tail,
                                            std::uint32_t tailLength, std::uint8_t *out);
// The target with the inserted text inserted before `position`.
std::uint32_t IMA_CDECL DroskPtstringInsert(const char *inserted, std::uint32_t insertedLength, const char *target,
                                            std::uint32_t targetLength, std::uint32_t position, std::uint8_t *out);
std::uint32_t IMA_CDECL DroskPtstringErase(const char *text, std::uint32_t length, std::uint32_t position,
                                           std::uint32_t count, std::uint8_t *out);
std::uint32_t IMA_CDECL DroskPtstringSubstr(const char *text, std::uint32_t length, std::uint32_t position,
                                            std::uint32_t count, std::uint8_t *out);
// The position of the pattern at or after `start`, or 0xFFFFFFFF.
std::uint32_t IMA_CDECL DroskPtstringFind(const char *text, std::uint32_t length, const char *pattern,
                                          std::uint32_t patternLength, std::uint32_t start);

// ---- reference counts ----

// Makes one object of a count family (0 count after the virtual table
// pointer, 1 after a further word, 2 after an embedded error, 3 virtual base,
// 4 polymorphic count) held by `holders` (at least 1) smart pointers;
// *object receives its address. Returns a handle for DroskCountFamilyRelease
// and DroskCountFamilyClassName, or null for an unknown family or no holders.
void *IMA_CDECL DroskCountFamilyHold(std::uint32_t family, std::uint32_t holders, void **object);
// Releases the holders (the last release deletes the object).
void IMA_CDECL DroskCountFamilyRelease(void *handle);
// The readable class name of a probe object's dynamic type, from the
// runtime's own type descriptor.
const char *IMA_CDECL DroskCountFamilyClassName(void *handle);

// ---- byte streams ----

// Makes a stream of `specifier` (narrow text) in `mode` through the stream
// factory, in a window when `window` is not 0, and runs `script` on it:
// operations separated by ";", each "read <n>", "write <n>", "tell",
// "position <p>", "seek <offset> <origin>", "length" or "window <offset>
// <length>" (the operations after it go to the new window). Writes the
// transcript into `out` (`size` bytes): "open:" with the stream's status,
// or "open: null error <code> <detail>", then one line per operation with
// its result, the bytes read, the status and, when that is not 0, the
// error's code and detail. Returns the text's length.
std::uint32_t IMA_CDECL DroskStreamScriptText(const char *specifier, const char *mode, std::uint32_t window,
                                              const char *script, char *out, std::uint32_t size);

// ---- readable type names ----

// The simplified form of a type name as it stands (no demangling), written
// into `buffer` of `size` bytes (at least 1), cut to fit; returns `buffer`.
char *IMA_CDECL DroskSimplifyTypeName(const char *raw, char *buffer, std::uint32_t size);
// The cached readable class name of a raw (mangled or readable) type name.
const char *IMA_CDECL DroskReadableTypeName(const char *raw);
// The digits of `value` in lower-case hexadecimal, at least `minDigits` of
// them, zero-terminated into `buffer`; the number of digits, or 0 (nothing
// written) when they and the zero byte do not fit in `size` bytes.
// A double as "%g" (decimals 0) or "%f" (decimals not 0) writes it.
std::uint32_t IMA_CDECL ImaNumberTextOf(const double *value, std::uint32_t decimals, char *buffer,
                                        std::uint32_t size);
std::uint32_t IMA_CDECL ImaHexDigitsText(std::uint32_t value, std::uint32_t minDigits, char *buffer,
                                         std::uint32_t size);

// ---- values and units ----
//
// Reals are passed by address (8-byte doubles in the caller's memory).

// *number of unit `from` in unit `to` into *out; 1 when converted, 0 (and
// *out untouched) when either unit is unregistered or they do not convert.
std::uint32_t IMA_CDECL ImaValueConvertNumber(const double *number, std::int32_t from, std::int32_t to, double *out);
// Value a against value b, within a's tolerance: bit 0 a == b, bit 1 a < b,
// bit 2 a <= b; 0xFFFFFFFF when a unit is unregistered or they do not
// convert.
std::uint32_t IMA_CDECL ImaValueCompare(const double *a, std::int32_t unitA, const double *b, std::int32_t unitB);

// ---- element types and data organisations ----

// The least and greatest value of element type `code` into out[0] and
// out[1]; 1 for the types 0 to 7, 0 (nothing written) for any other.
std::uint32_t IMA_CDECL ImaDataTypeMinMax(std::int32_t code, double *out);
// The organisation of width x height samples of `bands` bands of type
// `code` in `layout`, as words: pixel stride, line stride, byte size, then
// the band offsets. Returns the number of words written, 0 (nothing
// written) for a layout outside 0 to 3 or no bands; a size that does not
// fit 32 bits is not to be asked for.
std::uint32_t IMA_CDECL ImaSimpleDataOrgLayout(std::int32_t width, std::int32_t height, std::int32_t code,
                                               std::int32_t bands, std::int32_t layout, std::int32_t *out);

// `count` samples of element type `from` at `source`, copied as one line
// into `count` samples of type `to` at `destination` (the rect-buffer copy
// with its conversions). Returns 1, or 0 (nothing written) for a type code
// outside 0 to 7.
std::uint32_t IMA_CDECL ImaCopyConvert(std::int32_t from, std::int32_t to, std::int32_t count, std::uint8_t *source,
                                       std::uint8_t *destination);

// ---- kernel quantisation ----

// quantizeKernel; returns 1 on failure.
std::uint32_t IMA_CDECL ImaQuantizeKernel(const double *values, std::int32_t n, std::int32_t precision,
                                          std::int32_t *scale, std::int32_t *negativeSum, std::int32_t *coefficients);
// prepareSeparableKernels; flags bit 0 reverse, bit 1 last coefficient
// high. Returns 1 on failure.
std::uint32_t IMA_CDECL ImaPrepareSeparableKernels(const double *first, std::int32_t m, std::int32_t allowance,
                                                   const double *second, std::int32_t n, std::int32_t reserve,
                                                   std::uint32_t flags, std::int32_t *firstTable,
                                                   std::int32_t *secondTable, std::uint64_t *firstPacked,
                                                   std::uint64_t *secondPacked);

// ---- coordinate spaces ----

// A space of in[0] x in[1] inches offering in[2] dots per inch (and half
// that across x only) selects its largest fixed entry; the range from in[3]
// inches of width in[4] inches along `axis` (0 x, 1 y) is converted to
// pixels (the pixels whose centres it covers when `roundPixels` is 1) and,
// when that gives at least one whole pixel, those pixels back to
// millimetres. out: pixel minimum, pixel width, 1 when discrete, millimetre
// minimum, millimetre width (0 and 0 when not converted back). Returns 1, or
// 0 (nothing written) for an axis above 1, a negative width, or sizes and
// rate that give no pixel.
std::uint32_t IMA_CDECL ImaXyCoordSpaceConvertRange(const double *in, std::uint32_t axis, std::uint32_t roundPixels,
                                                    double *out);

// ---- kernels ----

// The state of a buffer pair over caller memory: geometry words width,
// height, element type code, source bands, source layout, destination bands,
// destination layout, flags (bit 0 flip x, bit 1 flip y, bit 2 transpose).
// Writes the interleaving flag, then for the source and the destination:
// data address less the memory's, height, width, bands, pixel stride, line
// stride, layout and six band offsets. Returns the words written (27), or 0
// (nothing written) for sizes outside 1 to 4096, a type code outside 0 to 7,
// bands outside 1 to 6 or a layout outside 0 to 3.
std::uint32_t IMA_CDECL ImaBufferPairIterState(const std::int32_t *geometry, std::uint8_t *sourceMemory,
                                               std::uint8_t *destinationMemory, std::int32_t *out);
// The whole output of a kernel that copies a width x height source over
// caller memory, mirrored or transposed: geometry words width, height, type
// code, bands, source layout, output layout, flags (as above), tile width and
// height of the output organisation (0 keeps the default), capacity of
// `out` in bytes. Writes the samples of the output's rectangle to `out`,
// pixel by pixel, band by band, and ten words to `shape`: its rectangle, its
// organisation's width, height, pixel stride, line stride and origin.
// Returns the byte count, or 0 for inputs refused as above or an output
// larger than the capacity.
std::uint32_t IMA_CDECL ImaPairCopyComputeOutput(const std::int32_t *geometry, std::uint8_t *source,
                                                 std::uint8_t *out, std::int32_t *shape);

// ---- tiled images ----

// A width x height image (1 to 1024 each) of 1 to 4 unsigned 8-bit bands,
// copied from pixel-interleaved `source` by a kernel that prefers tiles of
// the given width and height (0 keeps the default): geometry words width,
// height, bands, tile width, tile height, capacity of `out` in bytes.
// Writes to `shape` the image's columns, rows, tile width, tile height and
// grid origin, and to `out` the samples of every computed tile (row by row
// of tiles, each pixel by pixel, band by band), then those of the whole
// image gathered across tiles. Returns the byte count, or 0 for refused
// inputs or output past the capacity.
std::uint32_t IMA_CDECL ImaTiledImageTiles(const std::int32_t *geometry, std::uint8_t *source, std::uint8_t *out,
                                           std::int32_t *shape);

// ---- random-access readers ----

// A width x height image (1 to 1024 each) of 1 to 4 bands of element type
// typeCode (unsigned 8-bit 0, signed 16-bit 1, float 3, unsigned 16-bit 5),
// copied from pixel-interleaved `source` by a kernel whose tiles have the
// given size (0 keeps the default) and grid origin: geometry words width,
// height, bands, tile width, tile height, origin x, origin y, typeCode and
// the number of points. Each point is three words x, y, band; its sample is
// read through the typed random-access reader and its bytes appended to
// `out`, and the tile column and row that held it are written to `tiles`
// (two words per point). Returns the byte count, or 0 for refused inputs
// (a point outside the image among them).
std::uint32_t IMA_CDECL ImaRandomIterReads(const std::int32_t *geometry, std::uint8_t *source,
                                           const std::int32_t *points, std::uint8_t *out, std::int32_t *tiles);

// A graph of point operations over a width x height image (1 to 512 each)
// of 1 to 4 unsigned 8-bit bands read from pixel-interleaved `source` in
// tiles of the given size (0 keeps the image's size): geometry words
// width, height, bands, tile width, tile height, operation count (1 to 8),
// capacity of `out` in bytes, grouped (1: every operation but the last sits
// in a group, reached through its aliases), then one offset per operation;
// each operation adds its offset to every sample. Writes to `out` the samples of
// every tile of the last operation's image (row by row of tiles, each pixel
// by pixel, band by band), then those of the middle quarter rectangle
// filled without tile copies. Returns the byte count, or 0 for refused
// inputs, a bad graph status or output past the capacity.
std::uint32_t IMA_CDECL ImaPointChainRender(const std::int32_t *geometry, std::uint8_t *source, std::uint8_t *out);
// One EBP operation or lens falloff (words[0] 0 to 4: gain and offset,
// gamma, noise filter, black print, lens falloff; 5: the four EBP
// operations chained) over a width x height RGB image of unsigned char
// (words[1] 0) or short (1) samples at `source` (words[2], words[3]); the
// output's tiles in order, pixel by pixel, band by band, each sample in its
// own size, into `out` of words[4] bytes. The bytes written, or 0 when
// refused.
std::uint32_t IMA_CDECL ImaEBPRender(const std::int32_t *words, std::uint8_t *source, std::uint8_t *out);
// One run of the belief-map sharpening filter, in place, over a width x
// height 3-band image of unsigned char (words[1] 0) or short (1) samples at
// `samples`, band after band, row after row (words[2], words[3]). words[0]
// picks the tuning: bit 0 the exact signal-to-noise map, 1 the windowed edge
// mask, 2 no local-contrast stage, 3 hpAttenuate 30, 4 noiseAverageDown 2, 5
// the local-contrast stage alone. `knots`
// holds words[4] code values, then as many red, green and blue sigmas.
// Returns 1 when it ran, 2 when the filter refused (an error of its own), 3
// on any other failure, 0 for refused words.
std::uint32_t IMA_CDECL BBASFilterRender(const std::int32_t *words, const double *knots, std::uint8_t *samples);

// A graph of a width x height three-band pattern source (1 to 1024 each),
// `steps` per-pixel transforms (0 to 8; the i-th adds i + 1) and a sink
// gathering the result in memory, all in square tiles of `tile` pixels
// (1 to 1024), rendered on the calling thread: geometry words width,
// height, tile, steps, capacity of `out` in bytes. Writes to `work` the
// render's expected work, work done and final state, and to `out` the
// sink's samples (row by row, pixel by pixel, band by band), then those of
// the source's kernel computed alone. Returns the byte count, or 0 for
// refused inputs, a failed render or output past the capacity.
std::uint32_t IMA_CDECL ImaRenderProbeGraph(const std::int32_t *geometry, std::uint8_t *out, std::int32_t *work);

// ---- metadata trees ----

// Makes a tree of a small built-in test definition, gets the node at `key`
// (creating it) and sets its value from the UTF-8 `value`, then lists the
// tree by `query` and writes each listed node's brief print with its path
// and a line feed into `out` (`size` bytes, at least 1, cut to fit, NUL
// ended). Returns the number of bytes written before the NUL.
std::uint32_t IMA_CDECL PmtCoreTreeText(const char *key, const char *value, const char *query, char *out,
                                        std::uint32_t size);

// ---- the metadata toolkit's XML readers ----
//
// Each writes its text into `out` (`size` bytes, at least 1, cut to fit,
// NUL ended) and returns the bytes written before the NUL; a toolkit error
// is written as "error <code>: <message>".

// Loads the definition file `path` with the root element `root` ("loaded"
// or "not loaded"), or with `schemaInfo` non-zero the schema-information
// file `path` ("bindings <count>"); then a line feed and the default tree
// (the definitions under the empty name) written as an instance.
std::uint32_t IMA_CDECL PmtXmlDefinitionText(const char *path, const char *root, std::uint32_t schemaInfo, char *out,
                                             std::uint32_t size);
// Parses a translation table (the text `source`, or with `fromText` zero
// the file it names) into a table of its own and lists the entries of
// `kind`, one "key|tag|type|location|translator" line each.
std::uint32_t IMA_CDECL PmtXmlTranslationTableText(const char *source, std::uint32_t fromText, const char *kind,
                                                   char *out, std::uint32_t size);
// Reads `length` bytes of an instance document into a default tree ("read"
// or "not read"), then a line feed and the tree written back.
std::uint32_t IMA_CDECL PmtXmlInstanceText(const char *document, std::uint32_t length, char *out, std::uint32_t size);
// Defines the graph's persisted groups over the schema-information file
// `definitionFile`: "defined 0|1", whether the default definitions hold
// `element` ("<element> present|absent"), then each group's registered keys
// ("exif_persist: <key> <key> ..."), one line each.
std::uint32_t IMA_CDECL ImaPersistGroupsText(const char *definitionFile, const char *element, char *out,
                                             std::uint32_t size);
// Defines the persisted groups over `definitionFile`, then saves a group
// holding a TIFF sink that persists "exif_persist" and "tiff_persist" as
// graph text and reads it back: the text, "read back the same" (or the
// read-back text), then the read-back sink's "autoPersistMetadata" and, per
// group it names, "<group> <n> keys, first <key>, last <key>".
std::uint32_t IMA_CDECL ImaPersistGroupsGraphText(const char *definitionFile, char *out, std::uint32_t size);
// Reads the graph text `text` (its first block's id and "Transform", then
// the transform) and writes the transform back as the outermost block: the
// text written, or the error the reading raised.
std::uint32_t IMA_CDECL ImaGraphTextReadBack(const char *text, char *out, std::uint32_t size);
// ---- the colour engine's analysis image ----
//
// Each runs the operation on records in the caller's memory (nine words;
// a destination without a buffer gets one from the library's heap) and
// returns the error's code, 0 for success; `text` (of `size` bytes)
// receives the error's function and message, the lines after its
// description line, or an empty text.

// copyToIemImage; `samples` receives the plane image's samples, plane
// after plane (nBands x height x width).
std::uint32_t IMA_CDECL OrvImageDataCopyToIemImage(OrvImageData *record, std::int16_t *samples, char *text,
                                                   std::uint32_t size);
// applyLut with three 4096-entry tables one after the other.
std::uint32_t IMA_CDECL OrvImageDataApplyLut(OrvImageData *source, const std::int16_t *tables,
                                             OrvImageData *destination, char *text, std::uint32_t size);
// blockAverage; null rectangles for the whole images.
std::uint32_t IMA_CDECL OrvImageDataBlockAverage(OrvImageData *source, OrvImageData *destination,
                                                 const std::int32_t *destinationRect, const std::int32_t *sourceRect,
                                                 char *text, std::uint32_t size);

// ---- the rendering tables and the product-code table ----

// One scene's three rendering tables (3 x 4096 values, red, green, blue)
// from a tuning given whole: `tuning` holds twelve reals (alpha, beta,
// exposure gray, midtone range, highlight slope, black point, gray point,
// white point, darken and lighten contrast, contrast step, maximum
// exposure), then the forward and backward tables, the three shifts, the
// axes (neutral, green-magenta, illuminant), the neutral step and the DP2
// switch. `gamma` holds the gamma before and receives the gamma after.
// Returns the error's code (0 for success) with its text in `text`.
std::uint32_t IMA_CDECL OrvSraBuildTables(const double *tuning, const std::int16_t *forward,
                                          std::int32_t forwardCount, const std::int16_t *backward,
                                          std::int32_t backwardCount, const std::int16_t *shifts, const double *axes,
                                          const float *neutralStep, std::int32_t useDp2, double *gamma,
                                          std::int16_t *tables, char *text, std::uint32_t size);
// Reads a product-code table text (LF-ended lines) and answers `count`
// look-ups of (product code, generation code) pairs into `answers`.
// Returns the number of rows read.
std::uint32_t IMA_CDECL OrvProdCodeTableAnswers(const char *text, const std::int32_t *codes, std::uint32_t count,
                                                std::int16_t *answers);

// ---- the TIFF toolkit ----
//
// These take only paths that raise nothing: the buffers given must be large
// enough and the data sound.

// Writes a TIFF of `width` x `height` RGB 8-bit pixels (interleaved) into
// `out` (`size` bytes): strips of 16 rows in the compression given (1 or
// 32773), in big-endian order when `bigEndian` is not 0, with a text, a
// resolution and a signed rational in an Exif directory. Returns the number
// of bytes used.
std::uint32_t IMA_CDECL TiffWriteMemoryFile(const std::uint8_t *pixels, std::uint32_t width, std::uint32_t height,
                                            std::uint32_t compression, std::uint32_t bigEndian, std::uint8_t *out,
                                            std::uint32_t size);
// A TIFF file (`path`, a wide name) rewritten over itself through a TIFF
// source, an 8-bit inversion and a TIFF sink of the same name. The
// transcript: "before: <size> bytes, checksum <FNV-1a>" (or "unreadable"),
// "rendered, the sink names its target again", "after: ..." likewise, each
// on its line; or the error the render raised.
std::uint32_t IMA_CDECL ImaSinkOverItsSourceText(const char16_t *path, char *out, std::uint32_t size);
// A JPEG file or "http:" address (`name`, narrow) read through the JPEG
// source: "open: status 0", or "open: error <code> <message>" (each of the
// message's lines but its headers, which carry the time, joined by " / ");
// then for the full size, levels 1 to 3 and the full size again a line
// "level <n>: <w>x<h> fnv <FNV-1a of the samples>" or "level <n>: error
// <code> <message>".
std::uint32_t IMA_CDECL ImaJpegSourceText(const char *name, char *out, std::uint32_t size);
// PackBits of `count` bytes in rows of `rowSize` bytes into `out` (at least
// 2 x count + 16 bytes); returns the encoded length.
std::uint32_t IMA_CDECL TiffPackBitsEncode(const std::uint8_t *data, std::uint32_t count, std::uint32_t rowSize,
                                           std::uint8_t *out);
// Decodes `wanted` bytes from `rawCount` PackBits bytes into `out`; returns
// the raw bytes left over.
std::uint32_t IMA_CDECL TiffPackBitsDecode(const std::uint8_t *raw, std::uint32_t rawCount, std::uint8_t *out,
                                           std::uint32_t wanted);

// ---- scanner tables ----

// One frame's scanner tables (3 x 4096 values, red, green, blue) from the
// 32-byte options record and the seven order values (GM slope and offset,
// ILL slope and offset, minimum densities red, green, blue), used when
// `valid` is non-zero and the options switch the build on. `results`
// receives the ten results (three slopes, three offsets, slope distance,
// limiter, visual gamma, spread). Returns the error's code (0 for
// success) with its text in `text`.
std::uint32_t IMA_CDECL OrvSCPLutBuildTables(const std::uint8_t *options, const std::int16_t *values,
                                             std::int32_t valid, std::int16_t *tables, double *results, char *text,
                                             std::uint32_t size);

// ---- the scene-balance capability ----

// One frame balanced as the scene-balance capability balances a scene:
// the parameter set, the pcode block (`pcodeLength` bytes), the 50 x 83
// sector table and the information record (1100 bytes; null for none);
// the analysis image; the scene's stored "dmin" (null for none); the
// order's statistics (null for none). Runs the first pass, then the second
// (Fastray path when `fastray` is not 0), and fills `facts` (splice class,
// splice columns, first splice column, cropped, balance modes, peak count,
// frame minimum red, green, blue), the exposure and preference records and
// the three exported tables (3 x 4096 values). Returns the error's code (0
// for success) with its text in `text`.
std::uint32_t IMA_CDECL OrvSbaBalanceScene(const SbaParams *params, const void *pcodeBlock, std::int32_t pcodeLength,
                                           const std::int8_t *sectorTable, const std::uint8_t *ixRecord,
                                           const OrvImageData *image, const std::int16_t *dmin,
                                           const SbaFOSResults *fosResults, std::int32_t fastray,
                                           std::int32_t *facts, SbaExposureRecord *exposure,
                                           SbaPreferenceRecord *preference, std::int16_t *tables, char *text,
                                           std::uint32_t size);
// ---- the tone tables ----
//
// Each writes a fresh empty error handle (the shared no-error value) into
// the 4-byte slot and returns the slot; the slot's old bytes are not read.

// The DRA record's constructor on the caller's 7288 bytes; returns them.
OrvDraParams *IMA_THISCALL OrvDraParamsConstruct(OrvDraParams *record);
// The DRA table from the histograms the object's results point at, the
// lighting type (its low 16 bits) choosing the curves, moved through the
// 4096-entry remap table first (null: not moved).
DroskSmartPtr<OrvError> *IMA_THISCALL OrvDraCapabilityImplGenerateLut(OrvDraCapabilityImpl *object,
                                                                      DroskSmartPtr<OrvError> *slot,
                                                                      std::int32_t lightingType,
                                                                      const std::int16_t *remap);
// The CNA analysis core over the image record (pixel-interleaved samples
// at the record's image address), into the arrays the object points at.
DroskSmartPtr<OrvError> *IMA_THISCALL OrvCnaCapabilityImplRunAnalysis(OrvCnaCapabilityImpl *object,
                                                                      DroskSmartPtr<OrvError> *slot,
                                                                      const OrvImageData *image);
// ---- defect engine ----

// Statuses of DRdetectAndFix, in order: detection set-up, region, tuning,
// detection, class map, fix set-up, fix; then the class map's width and
// height.
constexpr int kDRguestStatuses = 9;

// Sets a defect engine context up for `defectType` on a 12-bit picture of
// interleaved RGB samples, frame[0] x frame[1], with the region frame[2..5]
// (left, top, right, bottom); tunes it with `tags` (tag and value pairs,
// ending with tag 0; a real value as the bits of a float); detects on
// `detectPixels`; copies the class map into `classMap` (a byte per pixel);
// and fixes `fixPixels`, a picture of frame[6] x frame[7], in place. The
// statuses go into `statuses`. Returns 0, or 1 when out of memory.
std::uint32_t IMA_CDECL DRdetectAndFix(std::int32_t defectType, const std::int32_t *frame, const std::int32_t *tags,
                                       std::uint16_t *detectPixels, std::uint16_t *fixPixels, std::uint8_t *classMap,
                                       std::int32_t *statuses);
// ---- flesh analysis ----

// OrvFleshCapabilityImpl::analyze with the object in ECX and eight words
// on the stack, which the entry pops: the address of a 4-byte cell that
// receives the status (null for success, else an error holding one
// reference), the scene (a reference is held for the call; only its names
// are read), the detection and measurement image records, the red, green,
// blue balance shifts, the exposure, and two switches read by their low
// byte: the balance applied to the detection image too, and the flesh map
// kept in the results. Returns the cell's address.
void *IMA_THISCALL OrvFleshCapabilityImplAnalyze(OrvFleshCapabilityImpl *object, void *result, OrvScene *scene,
                                                 OrvImageData *detection, OrvImageData *measurement,
                                                 const std::int16_t *shifts, float exposure,
                                                 std::uint32_t clipDetectionImage, std::uint32_t wantBeliefMap);
// ---- skin regions ----
//
// Each returns 0xFFFFFFFF when the library raises an error.

// Labels the `rows` x `cols` floats of `values` (connectivity 8 or 4; `area`
// null or four words first column, first row, last column, last row;
// `flags` bit 0 depth, bit 1 adjacency). `labels` receives the region
// numbers of the area (at most rows x cols words); `records` receives nine
// words per region 0 .. count - 1, for at most `capacity` regions: depth,
// pixel count, first value's bits, first column, first row, last column,
// last row, number of contact entries and their sum. Returns the number of
// regions, record 0 included.
std::uint32_t IMA_CDECL OrvSkinLabelPlane(const float *values, std::int32_t rows, std::int32_t cols,
                                          std::int32_t connectivity, const std::int32_t *area, std::uint32_t flags,
                                          std::uint32_t *labels, std::int32_t *records, std::uint32_t capacity);
// The skin region detection of a frame whose three planes (red, green,
// blue; rows x cols 16-bit samples each) lie one after another in `rgb`.
// `settings` holds eleven reals: loff, soff, toff, lscale, sscale, tscale,
// useAdvanced, growThreshold, regionThreshold, stOnly, oneDTable; `tables`
// the l, s and t tables (32 reals each); `cube` the eight corner values of
// a 3-D table over bins 0 .. 31 (axis l fastest), used when oneDTable is 0
// (null: a flesh file without its table, whose failure is reported).
// Writes the region and likelihood planes and returns the threshold.
std::uint32_t IMA_CDECL OrvSkinRegionDetect(const std::int16_t *rgb, std::int32_t rows, std::int32_t cols,
                                            const double *settings, const double *tables, const double *cube,
                                            std::int16_t *regions, std::int16_t *likelihood);
// The eight evidences of every region of a region plane (rows x cols) with
// its likelihood plane, in the flesh analysis's order (border strips of 5):
// 20 reals per region 1 .. n into `values` (six BorderA values, then two
// each of BorderC, skin, Centrality, Ellipticity, Aspect, ExtremeAspect,
// ComplexShape), for n at most 255. Returns n.
std::uint32_t IMA_CDECL OrvSkinRegionEvidence(const std::int16_t *regions, const std::int16_t *likelihood,
                                              std::int32_t rows, std::int32_t cols, double *values);
// ---- the contrast adjustment ----

// The slope constraint on `self`'s table fields (see
// OrvContrastAdjustCapabilityImpl::constrainSlope): `outLut` receives the
// constrained `inLut`, the object its limits and flags, the raw cell
// *errorOut the no-error value (what it held is not released); answers
// errorOut.
DroskSmartPtr<OrvError> *IMA_THISCALL OrvContrastAdjustConstrainSlope(OrvContrastAdjustCapabilityImpl *self,
                                                                      DroskSmartPtr<OrvError> *errorOut,
                                                                      std::int32_t userContrast,
                                                                      std::int32_t aggressiveness,
                                                                      const std::int16_t *inLut, std::int16_t *outLut);

// ---- the Exif library's FlashPix layouts ----
//
// Writes into `out` (`capacity` bytes): the extension list of a new file
// with audio (`flags` bit 0) and an extended image (bit 1) dated `seconds`
// after 1970, the Audio Info set, the ExtendedImage Info set with `prop2`
// and `prop3`, the contents list of a new file, 274 bytes of facts read back
// from the extension list (property count, extension count, persistence of
// extension 1, property count of extension 2, the two names), and `data`
// cut into stream segments under index 3. Returns the bytes written, 0 when
// they would not fit.
std::uint32_t IMA_CDECL ExifFpxrLayouts(const std::uint8_t *data, std::uint32_t size, std::uint32_t flags,
                                        std::uint32_t prop2, std::uint32_t prop3, std::uint32_t seconds,
                                        std::uint8_t *out, std::uint32_t capacity);

}  // extern "C"
