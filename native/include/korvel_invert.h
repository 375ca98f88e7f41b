/*
 * korvel_invert: the native library behind Korvel Invert.
 *
 * Conventions shared by every call:
 * - Text arguments are NUL-terminated UTF-8 owned by the caller and only read
 *   during the call.
 * - Calls that return `char *` return a JSON reply, {"ok":true,...} or
 *   {"error":"<text>","ok":false}; they never return NULL. Release the reply
 *   once, unchanged, with pf_free_string.
 * - Calls that return `uint8_t *` return a byte block and write its length
 *   through `out_len`; release it with pf_free_bytes(block, length). On failure
 *   they return NULL, write 0 and set the calling thread's last error, which
 *   pf_last_error copies.
 * - A progress callback receives a step text that it owns (release it with
 *   pf_free_string) and a fraction from 0 to 1. It may be called from several
 *   threads at once.
 * - Every call may be made from any thread.
 */
#ifndef KORVEL_INVERT_H
#define KORVEL_INVERT_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(KORVEL_INVERT_BUILDING)
#define KORVEL_API __attribute__((visibility("default")))
#else
#define KORVEL_API
#endif

typedef void (*ProgressCallback)(const char *step, double fraction);

/* Opens the folder of camera raws `folder`, with the resource folder and the
 * work folder; reply {"ok":true,"left_out":[...],"no_reader":[...],
 * "scans":[...]}, where "left_out" names the folder's files left out for
 * their names, or, named ".raw", for holding no raw whose camera the
 * decoder knows by its header (none hidden by a leading "."), and
 * "no_reader" those named as raws of a kind the decoder is built without a
 * reader for (Sigma's X3F, ARRI's ARI), each sorted. */
KORVEL_API char *pf_open(const char *resources, const char *work, const char *folder,
                         ProgressCallback progress);

/* The open roll's folder was renamed or moved to `folder`, holding the same
 * raws: they are read there from now on, with the cut, the edits and the
 * colour lock kept. Reply {"ok":true}; "no roll open" when none is. Reads
 * no file, so it returns at once. */
KORVEL_API char *pf_follow(const char *folder);

/* Drops the open roll and cleans the work folder. */
KORVEL_API void pf_close(void);

/* Cuts the confirmed boxes (a JSON list of [left, top, right, bottom, angle]:
 * fractions of the scan, each edge at most the scan's size beyond it, the
 * optional angle in degrees within 45 either way, each box covering part of
 * its scan) and assembles the roll with the engine `engine_id`. */
KORVEL_API char *pf_frame(const char *boxes_json, const char *engine_id,
                          ProgressCallback progress);

/* JPEG bytes of one cut frame rendered with an edit, long side `size`. */
KORVEL_API uint8_t *pf_preview(uint64_t frame, const char *edit_json, uint64_t size,
                               size_t *out_len);

/* JPEG bytes of one scan of the open folder, long side at most `size`. */
KORVEL_API uint8_t *pf_scan_preview(uint64_t scan, uint64_t size, size_t *out_len);

/* Exports the requested frames; reply with "count", "files" and "folder". */
KORVEL_API char *pf_export(const char *request_json, ProgressCallback progress);

/* Turns the grey at (x, y) of a frame's preview into colour slider clicks. */
KORVEL_API char *pf_pick_neutral(uint64_t frame, const char *edit_json, double x, double y);

/* Reassembles the placed roll with another engine. */
KORVEL_API char *pf_set_engine(const char *engine_id, ProgressCallback progress);

/* Turns the roll-wide colour lock on or off. */
KORVEL_API char *pf_set_colour_lock(bool on);

/* A copy of the calling thread's last error ("" before any). */
KORVEL_API char *pf_last_error(void);

/* Releases a text returned by the library. NULL does nothing. */
KORVEL_API void pf_free_string(char *text);

/* Releases a byte block of `length` bytes. NULL or 0 does nothing. */
KORVEL_API void pf_free_bytes(uint8_t *bytes, size_t length);

#ifdef __cplusplus
}
#endif

#endif
