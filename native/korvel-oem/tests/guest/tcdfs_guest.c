// A test library that reaches the older runtime's file, text, character and
// number functions through its import table, so that the TCDFS session's
// answers are checked as the older imaging library meets them: one thin
// routine per function, and a reader that walks a file as a setup reader
// does.
#include <stddef.h>

#define GUEST_EXPORT __declspec(dllexport)

typedef struct GuestFile GuestFile;  // the runtime's FILE, opaque here

GuestFile *fopen(const char *name, const char *mode);
char *fgets(char *buffer, int n, GuestFile *stream);
size_t fread(void *buffer, size_t size, size_t count, GuestFile *stream);
int fseek(GuestFile *stream, long offset, int origin);
long ftell(GuestFile *stream);
int fclose(GuestFile *stream);
void rewind(GuestFile *stream);
int fscanf(GuestFile *stream, const char *format, ...);
int sscanf(const char *text, const char *format, ...);
size_t fwrite(const void *buffer, size_t size, size_t count, GuestFile *stream);
double atof(const char *text);
int atoi(const char *text);
char *strchr(const char *text, int ch);
char *strstr(const char *text, const char *pattern);
int strncmp(const char *a, const char *b, size_t n);
char *strncpy(char *destination, const char *source, size_t n);
int _stricmp(const char *a, const char *b);
int isspace(int ch);
int tolower(int ch);
int isupper(int ch);
int isalpha(int ch);
int isalnum(int ch);
int printf(const char *format, ...);
int fprintf(GuestFile *stream, const char *format, ...);
int sprintf(char *buffer, const char *format, ...);

// ---- files ----

GUEST_EXPORT GuestFile *guest_fopen(const char *name, const char *mode) { return fopen(name, mode); }
GUEST_EXPORT char *guest_fgets(char *buffer, int n, GuestFile *stream) { return fgets(buffer, n, stream); }
GUEST_EXPORT size_t guest_fread(void *buffer, size_t size, size_t count, GuestFile *stream) {
  return fread(buffer, size, count, stream);
}
GUEST_EXPORT int guest_fseek(GuestFile *stream, long offset, int origin) { return fseek(stream, offset, origin); }
GUEST_EXPORT long guest_ftell(GuestFile *stream) { return ftell(stream); }
GUEST_EXPORT int guest_fclose(GuestFile *stream) { return fclose(stream); }
GUEST_EXPORT int guest_rewind(GuestFile *stream) {
  rewind(stream);
  return 0;
}
GUEST_EXPORT size_t guest_fwrite(const void *buffer, size_t size, size_t count, GuestFile *stream) {
  return fwrite(buffer, size, count, stream);
}

// Up to four pointers; the format decides how many are used.
GUEST_EXPORT int guest_fscanf(GuestFile *stream, const char *format, void *a, void *b, void *c, void *d) {
  return fscanf(stream, format, a, b, c, d);
}
GUEST_EXPORT int guest_sscanf(const char *text, const char *format, void *a, void *b, void *c, void *d) {
  return sscanf(text, format, a, b, c, d);
}

// A setup reader's loop: every line of the named file that holds a name and
// a number adds the number (via atoi) to the total; lines that do not are
// skipped. Answers the total, or -1 when the file cannot be opened.
GUEST_EXPORT int guest_sum_named_lines(const char *name) {
  GuestFile *file = fopen(name, "r");
  if (file == NULL) return -1;
  char line[64];
  char word[32];
  char number[16];
  int total = 0;
  while (fgets(line, sizeof line, file) != NULL)
    if (sscanf(line, "%31s %15s", word, number) == 2) total += atoi(number);
  fclose(file);
  return total;
}

// ---- numbers ----

GUEST_EXPORT void guest_atof(const char *text, double *out) { *out = atof(text); }
GUEST_EXPORT int guest_atoi(const char *text) { return atoi(text); }

// ---- texts ----

GUEST_EXPORT char *guest_strchr(const char *text, int ch) { return strchr(text, ch); }
GUEST_EXPORT char *guest_strstr(const char *text, const char *pattern) { return strstr(text, pattern); }
GUEST_EXPORT int guest_strncmp(const char *a, const char *b, size_t n) { return strncmp(a, b, n); }
GUEST_EXPORT char *guest_strncpy(char *destination, const char *source, size_t n) {
  return strncpy(destination, source, n);
}
GUEST_EXPORT int guest_stricmp(const char *a, const char *b) { return _stricmp(a, b); }

// ---- character classes ----

GUEST_EXPORT int guest_isspace(int ch) { return isspace(ch); }
GUEST_EXPORT int guest_tolower(int ch) { return tolower(ch); }
GUEST_EXPORT int guest_isupper(int ch) { return isupper(ch); }
GUEST_EXPORT int guest_isalpha(int ch) { return isalpha(ch); }
GUEST_EXPORT int guest_isalnum(int ch) { return isalnum(ch); }

// ---- messages ----

GUEST_EXPORT int guest_sprintf(char *buffer, const char *format, int value) { return sprintf(buffer, format, value); }
GUEST_EXPORT int guest_printf(const char *format) { return printf(format); }
GUEST_EXPORT int guest_fprintf(GuestFile *stream, const char *format) { return fprintf(stream, format); }
