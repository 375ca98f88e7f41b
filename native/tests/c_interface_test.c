/* The C interface as the application uses it: the built library loaded with
 * dlopen, every reply checked byte for byte, every result released. */
#define _GNU_SOURCE /* dladdr */
#include <dlfcn.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "korvel_invert.h"

/* Loads the library named on the command line, fills one table of function pointers from it, and
   drives every call through that table with no roll ever open, so the replies under test are
   errors. The tests run in a fixed order on one loaded library: the JSON replies, then the byte
   calls and the last error, then the last error across threads. A failed check is counted here and
   the run goes on; the total decides the exit status. */
static int failures = 0;

/* Evaluates the condition once and carries on after a failure, so code that depends on it still
   runs. The do/while wrapper makes the macro a single statement, usable as the body of an unbraced
   if. */
#define CHECK(cond)                                                   \
  do {                                                                \
    if (!(cond)) {                                                    \
      fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      failures++;                                                     \
    }                                                                 \
  } while (0)

/* Filled once by `load` before any test runs and only read afterwards, which lets the threads
   share it without a lock. */
static struct {
  char *(*open)(const char *, const char *, const char *, ProgressCallback);
  void (*close)(void);
  char *(*frame)(const char *, const char *, ProgressCallback);
  uint8_t *(*preview)(uint64_t, const char *, uint64_t, size_t *);
  uint8_t *(*scan_preview)(uint64_t, uint64_t, size_t *);
  char *(*export_)(const char *, ProgressCallback);
  char *(*pick_neutral)(uint64_t, const char *, double, double);
  char *(*set_engine)(const char *, ProgressCallback);
  char *(*set_colour_lock)(bool);
  char *(*follow)(const char *);
  char *(*last_error)(void);
  void (*free_string)(char *);
  void (*free_bytes)(uint8_t *, size_t);
} pf;

/* Exits with 2 rather than counting a failure: without the symbol the table would hold a null
   pointer for a later call to jump to. */
static void *symbol(void *lib, const char *name) {
  void *p = dlsym(lib, name);
  if (p == NULL) {
    fprintf(stderr, "missing export %s\n", name);
    exit(2);
  }
  return p;
}

/* RTLD_NOW makes an unresolved function fail here instead of in the middle of a test, and
   RTLD_LOCAL keeps the library's symbols out of the global scope. The handle is never closed, so
   the pointers hold until exit. They are stored through `void **` because ISO C defines no
   conversion from an object pointer to a function pointer. */
static void load(const char *path) {
  void *lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (lib == NULL) {
    fprintf(stderr, "dlopen %s: %s\n", path, dlerror());
    exit(2);
  }
  *(void **)&pf.open = symbol(lib, "pf_open");
  *(void **)&pf.close = symbol(lib, "pf_close");
  *(void **)&pf.frame = symbol(lib, "pf_frame");
  *(void **)&pf.preview = symbol(lib, "pf_preview");
  *(void **)&pf.scan_preview = symbol(lib, "pf_scan_preview");
  *(void **)&pf.export_ = symbol(lib, "pf_export");
  *(void **)&pf.pick_neutral = symbol(lib, "pf_pick_neutral");
  *(void **)&pf.set_engine = symbol(lib, "pf_set_engine");
  *(void **)&pf.set_colour_lock = symbol(lib, "pf_set_colour_lock");
  *(void **)&pf.follow = symbol(lib, "pf_follow");
  *(void **)&pf.last_error = symbol(lib, "pf_last_error");
  *(void **)&pf.free_string = symbol(lib, "pf_free_string");
  *(void **)&pf.free_bytes = symbol(lib, "pf_free_bytes");
  /* Only the twelve calls leave the library, and the emulator's routines
   * that it replaces: the engine reaches them only through the library's own
   * dynamic symbols, and else runs its slow store checks. */
  CHECK(dlsym(lib, "_ZN6korvel12global_allocEmm") == NULL);
  static const char *const replaced[] = {"page_collection_lock_x86_64", "page_collection_unlock_x86_64",
                                         "tb_gen_code_x86_64", "tlb_set_page_with_attrs_x86_64"};
  Dl_info library, routine;
  CHECK(dladdr(*(void **)&pf.open, &library) != 0);
  /* A lookup through a handle also searches the library's dependencies, so a non-null address
     alone proves little. Comparing load bases shows that each routine is defined in the same
     library as `pf_open`. */
  for (size_t i = 0; i < sizeof replaced / sizeof replaced[0]; ++i) {
    void *address = dlsym(lib, replaced[i]);
    CHECK(address != NULL && dladdr(address, &routine) != 0 && routine.dli_fbase == library.dli_fbase);
  }
}

/* Compares a reply with the expected text and releases it. */
static void expect_reply(char *reply, const char *expected, int line) {
  if (reply == NULL) {
    fprintf(stderr, "line %d: NULL reply\n", line);
    failures++;
    return;
  }
  if (strcmp(reply, expected) != 0) {
    fprintf(stderr, "line %d:\n  got      %s\n  expected %s\n", line, reply, expected);
    failures++;
  }
  /* Reached after a mismatch too, so a failing comparison doesn't leak the reply. */
  pf.free_string(reply);
}
/* A macro, so that `__LINE__` names the caller's line and not one inside the helper. */
#define EXPECT_REPLY(call, text) expect_reply((call), (text), __LINE__)

static void expect_last_error(const char *expected, int line) {
  char *text = pf.last_error();
  if (strcmp(text, expected) != 0) {
    fprintf(stderr, "line %d: last error \"%s\", expected \"%s\"\n", line, text, expected);
    failures++;
  }
  pf.free_string(text);
}
#define EXPECT_LAST_ERROR(text) expect_last_error((text), __LINE__)

static int progress_calls = 0;
/* The callback owns `step` and must release it through the library; the cast only drops the const. */
static void count_progress(const char *step, double fraction) {
  (void)fraction;
  progress_calls++;
  pf.free_string((char *)step);
}

/* Both point into arrays local to `main`, which outlive every test. */
static const char *empty_folder;
static const char *work_folder;

static void test_envelopes(void) {
  static const char no_roll[] = "{\"error\":\"no roll open\",\"ok\":false}";
  char missing[512];
  snprintf(missing, sizeof missing,
           "{\"error\":\"no raw files (DNG, NEF, ARW, CR2, ...) in %s\",\"ok\":false}", empty_folder);
  /* Every call runs while this array is initialised, so all replies are held at once before the
     first is compared. The expected texts also pin the order of checks: malformed JSON and a
     missing output folder are reported ahead of the missing roll. Positions count from the input:
     in "ab\xff" the bad byte has index 2, and "[[0,0,1,1,0]" ends at column 12. */
  struct {
    char *reply;
    const char *expected;
  } cases[] = {
      {pf.open(NULL, work_folder, empty_folder, count_progress), "{\"error\":\"null string\",\"ok\":false}"},
      {pf.open("r", NULL, NULL, count_progress), "{\"error\":\"null string\",\"ok\":false}"},
      {pf.open("r", work_folder, "ab\xff", count_progress),
       "{\"error\":\"invalid utf-8 sequence of 1 bytes from index 2\",\"ok\":false}"},
      {pf.open("r", work_folder, "ab\xe2\x82", count_progress),
       "{\"error\":\"incomplete utf-8 byte sequence from index 2\",\"ok\":false}"},
      {pf.open("r", work_folder, empty_folder, count_progress), missing},
      {pf.open("r", work_folder, "/no/such/folder", NULL),
       "{\"error\":\"no raw files (DNG, NEF, ARW, CR2, ...) in /no/such/folder\",\"ok\":false}"},
      {pf.frame("[[0,0,1,1,0]]", "quorix3", NULL), no_roll},
      {pf.frame("[[0,0,1,1,0]", "quorix3", NULL),
       "{\"error\":\"EOF while parsing a list at line 1 column 12\",\"ok\":false}"},
      {pf.frame("[[0,\"x\"]]", "quorix3", NULL),
       "{\"error\":\"invalid type: string \\\"x\\\", expected a number at line 1 column 7\",\"ok\":false}"},
      {pf.frame("[]", NULL, NULL), "{\"error\":\"null string\",\"ok\":false}"},
      {pf.export_("{\"frames\":[0]}", NULL), "{\"error\":\"no output folder\",\"ok\":false}"},
      {pf.export_("{\"out\":\"/tmp/x\"}", NULL), no_roll},
      {pf.export_("{\"out\":", NULL), "{\"error\":\"EOF while parsing a value at line 1 column 7\",\"ok\":false}"},
      {pf.pick_neutral(UINT64_MAX, "{}", 0.5, 0.5), no_roll},
      {pf.pick_neutral(0, "{} x", 0.5, 0.5), "{\"error\":\"trailing characters at line 1 column 4\",\"ok\":false}"},
      {pf.set_engine("quorix24", NULL), no_roll},
      {pf.set_engine(NULL, NULL), "{\"error\":\"null string\",\"ok\":false}"},
      {pf.set_colour_lock(true), no_roll},
      {pf.follow("/moved/roll"), no_roll},
      {pf.follow(NULL), "{\"error\":\"null string\",\"ok\":false}"},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) expect_reply(cases[i].reply, cases[i].expected, (int)i);
  CHECK(progress_calls == 0);
  pf.close(); /* no roll: nothing happens */
}

static void test_byte_calls_and_last_error(void) {
  /* Starts non-zero, as before the later calls, so that a zero afterwards proves the failing call
     wrote it. */
  size_t len = 123;
  CHECK(pf.preview(0, "{}", 1600, &len) == NULL);
  CHECK(len == 0);
  EXPECT_LAST_ERROR("no roll open");

  len = 5;
  CHECK(pf.preview(0, "{\"red\":", 1600, &len) == NULL);
  CHECK(len == 0);
  EXPECT_LAST_ERROR("EOF while parsing a value at line 1 column 7");

  /* A JSON call in between, failing or not, leaves the last error alone. */
  EXPECT_REPLY(pf.set_colour_lock(false), "{\"error\":\"no roll open\",\"ok\":false}");
  /* The same text a second time also shows that reading the last error doesn't clear it. */
  EXPECT_LAST_ERROR("EOF while parsing a value at line 1 column 7");

  len = 7;
  CHECK(pf.scan_preview(UINT64_MAX, UINT64_MAX, &len) == NULL);
  CHECK(len == 0);
  EXPECT_LAST_ERROR("no roll open");

  CHECK(pf.preview(0, NULL, 0, &len) == NULL);
  EXPECT_LAST_ERROR("null string");

  /* The free functions accept NULL and 0. */
  pf.free_string(NULL);
  /* A null pointer or a zero length must each be enough to make the call do nothing; the literal
     below isn't heap memory and couldn't be freed. */
  pf.free_bytes(NULL, 10);
  pf.free_bytes((uint8_t *)"not ours", 0);
}

/* Each thread has its own last error, empty until its first failure. */
static void *thread_errors(void *arg) {
  uintptr_t n = (uintptr_t)arg;
  char *fresh = pf.last_error();
  /* The main thread has already left an error of its own by now, so an empty text here shows that
     it doesn't leak into a new thread. */
  CHECK(fresh != NULL && fresh[0] == '\0');
  pf.free_string(fresh);

  char edit[64];
  /* The parser stops at the end of the text, so the column equals its length: 0 gives "[0" and
     column 2, 3000 gives "[3000" and column 5. */
  snprintf(edit, sizeof edit, "[%lu", (unsigned long)n);  /* unterminated list */
  char expected[96];
  snprintf(expected, sizeof expected, "EOF while parsing a list at line 1 column %zu", strlen(edit));
  /* Odd rounds fail in parsing and even ones on the missing roll, so a message left over from the
     round before would not match. */
  for (int round = 0; round < 200; round++) {
    size_t len = 1;
    CHECK(pf.preview(n, round % 2 ? edit : "{}", 800, &len) == NULL && len == 0);
    char *text = pf.last_error();
    CHECK(strcmp(text, round % 2 ? expected : "no roll open") == 0);
    pf.free_string(text);
    char *reply = pf.set_colour_lock(round % 2);
    CHECK(strcmp(reply, "{\"error\":\"no roll open\",\"ok\":false}") == 0);
    pf.free_string(reply);
  }
  return NULL;
}

static void test_threads(void) {
  pthread_t threads[8];
  /* The number travels inside the pointer itself, so no thread reads the loop variable. */
  for (uintptr_t i = 0; i < 8; i++) pthread_create(&threads[i], NULL, thread_errors, (void *)(i * 1000));
  for (int i = 0; i < 8; i++) pthread_join(threads[i], NULL);
}

/* Returns 0 when all checks passed, 1 when some failed, and 2 when the test could not be set up. */
int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s <libkorvel_invert.so>\n", argv[0]);
    return 2;
  }
  load(argv[1]);
  /* Writable arrays, because mkdtemp replaces the X's in place. */
  char empty[] = "/tmp/korvel-c-test-XXXXXX";
  char work[] = "/tmp/korvel-c-work-XXXXXX";
  if (mkdtemp(empty) == NULL || mkdtemp(work) == NULL) return 2;
  empty_folder = empty;
  work_folder = work;

  test_envelopes();
  test_byte_calls_and_last_error();
  test_threads();

  /* rmdir removes only an empty folder, so anything written into one would keep it in place. */
  rmdir(empty);
  rmdir(work);
  if (failures) fprintf(stderr, "%d checks failed\n", failures);
  return failures ? 1 : 0;
}
