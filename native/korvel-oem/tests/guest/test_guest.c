// The emulation tests' own 32-bit Windows library: routines with the cdecl,
// stdcall and thiscall conventions, routines that reach the runtime imports
// the emulator answers (and one that it does not), one that faults, one that
// reads the thread block through FS and a counting loop.
#include <stddef.h>

#include "float_kernel.h"

#define GUEST_EXPORT __declspec(dllexport)

// ---- runtime imports (msvcr71.def, msvcrt.def) ----

void *malloc(size_t size);
void *calloc(size_t count, size_t size);
void free(void *block);
void *memset(void *dest, int fill, size_t n);
void *memcpy(void *dest, const void *src, size_t n);
void *memmove(void *dest, const void *src, size_t n);
int memcmp(const void *a, const void *b, size_t n);
void *memchr(const void *block, int value, size_t n);
void *realloc(void *block, size_t size);
size_t strlen(const char *text);
int strcmp(const char *a, const char *b);
int strncmp(const char *a, const char *b, size_t n);
double floor(double x);
double ceil(double x);
double second_floor(double x);  // "floor" of MSVCRT.dll
int _setjmp3(void *buffer, int count) __attribute__((returns_twice));
void longjmp(void *buffer, int value) __attribute__((noreturn));
int rand(void);

// ---- calling conventions ----

GUEST_EXPORT int guest_add(int a, int b) { return a + b; }

// Callee pops its two words: ret 8.
GUEST_EXPORT int __stdcall guest_add_stdcall(int a, int b) { return 10 * a + b; }

typedef struct {
  int total;
  int scale;
} GuestCounter;

// A method: the object in ECX, two words popped by the callee (ret 8).
GUEST_EXPORT int __attribute__((thiscall)) guest_counter_step(GuestCounter *self, int a, int b) {
  self->total += a * self->scale + b;
  return self->total;
}

// ---- runtime imports ----

GUEST_EXPORT void *guest_malloc(unsigned n) { return malloc(n); }
GUEST_EXPORT void *guest_calloc(unsigned count, unsigned size) { return calloc(count, size); }

GUEST_EXPORT int guest_free(void *block) {
  free(block);
  return 5;
}

GUEST_EXPORT void *guest_memset(void *dest, int fill, unsigned n) { return memset(dest, fill, n); }
GUEST_EXPORT void *guest_memcpy(void *dest, const void *src, unsigned n) { return memcpy(dest, src, n); }
GUEST_EXPORT void *guest_memmove(void *dest, const void *src, unsigned n) { return memmove(dest, src, n); }
GUEST_EXPORT int guest_memcmp(const void *a, const void *b, unsigned n) { return memcmp(a, b, n); }
GUEST_EXPORT void *guest_memchr(const void *block, int value, unsigned n) { return memchr(block, value, n); }
GUEST_EXPORT void *guest_realloc(void *block, unsigned size) { return realloc(block, size); }
GUEST_EXPORT unsigned guest_strlen(const char *text) { return strlen(text); }
GUEST_EXPORT int guest_strcmp(const char *a, const char *b) { return strcmp(a, b); }
GUEST_EXPORT int guest_strncmp(const char *a, const char *b, unsigned n) { return strncmp(a, b, n); }

// A block from malloc filled with memset, copied with memcpy into a second
// one, rounded values written into it, released with free.
GUEST_EXPORT unsigned char *guest_fill_copy(unsigned n, int fill) {
  unsigned char *first = malloc(n);
  memset(first, fill, n);
  unsigned char *second = malloc(n);
  memcpy(second, first, n);
  free(first);
  return second;
}

GUEST_EXPORT void guest_floor_ceil(const double *x, double *out) {
  out[0] = floor(*x);
  out[1] = ceil(*x);
}

// The same name imported twice, from two libraries.
GUEST_EXPORT void guest_two_floors(const double *x, double *out) {
  out[0] = floor(*x);
  out[1] = second_floor(*x);
}

// operator new and delete under their decorated names.
GUEST_EXPORT void *guest_new(unsigned n) {
  void *block;
  __asm__ volatile(
      "pushl %1\n\t"
      "call *\"__imp_??2@YAPAXI@Z\"\n\t"
      "addl $4, %%esp"
      : "=a"(block)
      : "r"(n)
      : "ecx", "edx", "memory");
  return block;
}

GUEST_EXPORT int guest_delete(void *block) {
  int result;
  __asm__ volatile(
      "pushl %1\n\t"
      "call *\"__imp_??3@YAXPAX@Z\"\n\t"
      "addl $4, %%esp"
      : "=a"(result)
      : "r"(block)
      : "ecx", "edx", "memory");
  return result;
}

// ---- x87 helpers: values on the register stack ----

// _ftol: x in ST(0), the 64-bit result in EDX:EAX, x popped by the stub.
GUEST_EXPORT void guest_ftol(const double *x, unsigned *out) {
  unsigned low, high;
  __asm__ volatile(
      "fldl %2\n\t"
      "call __ftol"
      : "=a"(low), "=d"(high)
      : "m"(*x)
      : "ecx", "memory");
  out[0] = low;
  out[1] = high;
}

// _CIpow: x in ST(1), y in ST(0); x to the power y is left in ST(0), one
// register fewer. tops[] receives the x87 stack top before and after.
GUEST_EXPORT void guest_cipow(const double *xy, double *out, unsigned *tops) {
  unsigned short before, after;
  __asm__ volatile(
      "fldl %3\n\t"
      "fldl %4\n\t"
      "fnstsw %0\n\t"
      "call __CIpow\n\t"
      "fnstsw %1\n\t"
      "fstpl %2"
      : "=m"(before), "=m"(after), "=m"(*out)
      : "m"(xy[0]), "m"(xy[1])
      : "eax", "ecx", "edx", "memory");
  tops[0] = (before >> 11) & 7;
  tops[1] = (after >> 11) & 7;
}

#define GUEST_X87_UNARY(name, import)                                          \
  GUEST_EXPORT void name(const double *x, double *out) {                        \
    __asm__ volatile("fldl %1\n\tcall " import "\n\tfstpl %0"                   \
                     : "=m"(*out)                                              \
                     : "m"(*x)                                                 \
                     : "eax", "ecx", "edx", "memory");                         \
  }

GUEST_X87_UNARY(guest_ciacos, "__CIacos")
GUEST_X87_UNARY(guest_ciasin, "__CIasin")
GUEST_X87_UNARY(guest_citanh, "__CItanh")

// Returns *x in ST(0), as every cdecl routine returns a double.
GUEST_EXPORT double guest_identity(const double *x) { return *x; }

// Stores ST(0) as it stands (no pop).
GUEST_EXPORT void guest_store_st0(double *out) { __asm__ volatile("fstl %0" : "=m"(*out)); }

// ---- setjmp and longjmp ----

GUEST_EXPORT int guest_setjmp_path(int fail) {
  int buffer[16];
  if (_setjmp3(buffer, 0) != 0) return -1;
  if (fail) longjmp(buffer, 1);
  return 7;
}

GUEST_EXPORT int guest_setjmp_sum(void) {
  int buffer[16];
  int sum = _setjmp3(buffer, 0);
  sum += _setjmp3(buffer, 0);
  sum += _setjmp3(buffer, 0);
  return sum + 100;
}

// ---- failures ----

GUEST_EXPORT int guest_unhandled(void) { return rand() + 1; }

// ---- floating point beside its host twin ----

GUEST_EXPORT void guest_float_kernel(const double *in, unsigned n, double *out) { korvel_float_kernel(in, n, out); }

// ---- routines written in assembly ----
//
// guest_entry_esp: ESP at entry.
// guest_read_unmapped: reads 0x20000000, which no session maps; the first
//   instruction is the faulting one.
// guest_fs_words(out): FS:[0] and FS:[0x18] into out[0] and out[1].
// guest_loop(n): n iterations of three instructions; returns 3n.
__asm__(
    ".text\n"
    ".globl _guest_entry_esp\n"
    "_guest_entry_esp:\n"
    "  movl %esp, %eax\n"
    "  ret\n"
    ".globl _guest_read_unmapped\n"
    "_guest_read_unmapped:\n"
    "  movl 0x20000000, %eax\n"
    "  ret\n"
    ".globl _guest_fs_words\n"
    "_guest_fs_words:\n"
    "  movl 4(%esp), %ecx\n"
    "  movl %fs:0, %eax\n"
    "  movl %eax, (%ecx)\n"
    "  movl %fs:0x18, %eax\n"
    "  movl %eax, 4(%ecx)\n"
    "  ret\n"
    ".globl _guest_loop\n"
    "_guest_loop:\n"
    "  movl 4(%esp), %ecx\n"
    "  xorl %eax, %eax\n"
    "  testl %ecx, %ecx\n"
    "  jz 2f\n"
    "1:\n"
    "  addl $3, %eax\n"
    "  decl %ecx\n"
    "  jnz 1b\n"
    "2:\n"
    "  ret\n"
    ".section .drectve\n"
    "  .ascii \" -export:guest_entry_esp -export:guest_read_unmapped\"\n"
    "  .ascii \" -export:guest_fs_words -export:guest_loop\"\n"
    ".text\n");

// The library's entry point. The emulator never runs it; it is here so that
// a library linked without a C runtime has one.
int __stdcall DllMainCRTStartup(void *module, unsigned reason, void *reserved) {
  (void)module;
  (void)reason;
  (void)reserved;
  return 1;
}
