// A test library whose import table holds runtime and Windows functions
// that the imaging library's session answers, with one export that calls
// any of them: `ima_imports_guest_call` pushes the argument words, calls
// through the import slot and reports EAX, the argument bytes the callee
// removed, EDX and, for a function with a double result, ST(0). The runtime's
// variables are read through their slots, and `_initterm` runs a table of
// the library's own initialisers.
#include "ima_imports_guest.h"

#define GUEST_EXPORT __declspec(dllexport)

__asm__(
    ".section .rdata,\"dr\"\n"
    ".globl _ima_imports_guest_slots\n"
    "_ima_imports_guest_slots:\n"
    ".long \"__imp__acos\"\n"
    ".long \"__imp__asin\"\n"
    ".long \"__imp__atan\"\n"
    ".long \"__imp__log10\"\n"
    ".long \"__imp__tanh\"\n"
    ".long \"__imp___hypot\"\n"
    ".long \"__imp__floor\"\n"
    ".long \"__imp__wctomb\"\n"
    ".long \"__imp__mbstowcs\"\n"
    ".long \"__imp__wcstombs\"\n"
    ".long \"__imp___errno\"\n"
    ".long \"__imp__localeconv\"\n"
    ".long \"__imp__setlocale\"\n"
    ".long \"__imp__strtol\"\n"
    ".long \"__imp__strtoul\"\n"
    ".long \"__imp__atoi\"\n"
    ".long \"__imp__strchr\"\n"
    ".long \"__imp__strncpy\"\n"
    ".long \"__imp__isalpha\"\n"
    ".long \"__imp__isxdigit\"\n"
    ".long \"__imp__toupper\"\n"
    ".long \"__imp__iswctype\"\n"
    ".long \"__imp__strftime\"\n"
    ".long \"__imp___initterm\"\n"
    ".long \"__imp____mb_cur_max\"\n"
    ".long \"__imp___iob\"\n"
    ".long \"__imp__TlsAlloc\"\n"
    ".long \"__imp__TlsFree\"\n"
    ".long \"__imp__TlsGetValue\"\n"
    ".long \"__imp__TlsSetValue\"\n"
    ".long \"__imp__GetLastError\"\n"
    ".long \"__imp__SetLastError\"\n"
    ".long \"__imp__GetModuleHandleA\"\n"
    ".long \"__imp__GetModuleHandleW\"\n"
    ".long \"__imp__GetProcAddress\"\n"
    ".long \"__imp__MultiByteToWideChar\"\n"
    ".long \"__imp__WideCharToMultiByte\"\n"
    ".long \"__imp__CreateSemaphoreW\"\n"
    ".long \"__imp__WaitForSingleObject\"\n"
    ".long \"__imp__ReleaseSemaphore\"\n"
    ".long \"__imp__CloseHandle\"\n"
    ".long \"__imp__CreateThread\"\n"
    ".long \"__imp__GetSystemInfo\"\n"
    ".long \"__imp__VirtualQuery\"\n"
    ".long \"__imp__CreateFileA\"\n"
    ".long \"__imp__CreateFileW\"\n"
    ".long \"__imp__ReadFile\"\n"
    ".long \"__imp__WriteFile\"\n"
    ".long \"__imp__SetFilePointerEx\"\n"
    ".long \"__imp__GetFileSizeEx\"\n"
    ".long \"__imp__GetFileAttributesW\"\n"
    ".long \"__imp__GetFileAttributesExA\"\n"
    ".long \"__imp__CreateDirectoryA\"\n"
    ".long \"__imp__RemoveDirectoryA\"\n"
    ".long \"__imp__DeleteFileA\"\n"
    ".long \"__imp__MoveFileExA\"\n"
    ".long \"__imp__GetFileAttributesExW\"\n"
    ".long \"__imp__DeleteFileW\"\n"
    ".long \"__imp__MoveFileExW\"\n"
    ".long \"__imp__FindFirstFileA\"\n"
    ".long \"__imp__FindNextFileA\"\n"
    ".long \"__imp__FindClose\"\n"
    ".long \"__imp__fopen\"\n"
    ".long \"__imp___wfopen\"\n"
    ".long \"__imp__fclose\"\n"
    ".long \"__imp__fread\"\n"
    ".long \"__imp__fwrite\"\n"
    ".long \"__imp__fseek\"\n"
    ".long \"__imp__ftell\"\n"
    ".long \"__imp__fgets\"\n"
    ".long \"__imp__fputs\"\n"
    ".long \"__imp__feof\"\n"
    ".long \"__imp___waccess\"\n"
    ".long \"__imp__CreateFileMappingA\"\n"
    ".long \"__imp__MapViewOfFile\"\n"
    ".long \"__imp__UnmapViewOfFile\"\n"
    ".long \"__imp__GetDiskFreeSpaceW\"\n"
    ".long \"__imp___fileno\"\n"
    ".long \"__imp___fstati64\"\n"
    ".long \"__imp___get_osfhandle\"\n"
    ".long \"__imp__fgetpos\"\n"
    ".long \"__imp__fsetpos\"\n"
    ".long \"__imp__vfprintf\"\n"
    ".long \"__imp___stricmp\"\n"
    ".long \"__imp___strnicmp\"\n"
    ".long \"__imp___wcsicmp\"\n"
    ".long \"__imp___wcsnicmp\"\n"
    ".long \"__imp___wcslwr\"\n"
    ".long \"__imp___wcsupr\"\n"
    ".long \"__imp__strcat\"\n"
    ".long \"__imp__div\"\n"
    ".long \"__imp__gmtime\"\n"
    ".long \"__imp__localtime\"\n"
    ".long \"__imp__mktime\"\n"
    ".long \"__imp___timezone\"\n"
    ".long \"__imp__GetSystemTimeAsFileTime\"\n"
    ".long \"__imp__GetTimeZoneInformation\"\n"
    ".long \"__imp__IsValidCodePage\"\n"
    ".long \"__imp__GetFileSize\"\n"
    ".long \"__imp__GetFullPathNameW\"\n"
    ".long \"__imp__GetStdHandle\"\n"
    ".long \"__imp__GetCurrentProcess\"\n"
    ".long \"__imp__DuplicateHandle\"\n"
    ".long \"__imp__RegOpenKeyExA\"\n"
    ".long \"__imp__RegQueryValueExA\"\n"
    ".long \"__imp__RegEnumKeyExA\"\n"
    ".long \"__imp__RegCloseKey\"\n"
    ".long \"__imp__exp\"\n"
    ".long \"__imp__log\"\n"
    ".long \"__imp__sin\"\n"
    ".long \"__imp__cos\"\n"
    ".long \"__imp__pow\"\n"
    ".long \"__imp__atan2\"\n"
    ".long \"__imp__sincos\"\n"
    ".long \"__imp__expf\"\n"
    ".long \"__imp__powf\"\n"
    ".long \"__imp__logf\"\n"
    ".long \"__imp__log10f\"\n"
    ".long \"__imp__sinf\"\n"
    ".long \"__imp__cosf\"\n"
    ".long \"__imp__tanf\"\n"
    ".long \"__imp__atan2f\"\n"
    ".long \"__imp__atanf\"\n"
    ".long \"__imp__asinf\"\n"
    ".long \"__imp__acosf\"\n"
    ".long \"__imp__hypotf\"\n"
    ".long \"__imp__sinhf\"\n"
    ".long \"__imp__coshf\"\n"
    ".long \"__imp__tanhf\"\n"
    ".long \"__imp__sincosf\"\n"
    ".long \"__imp__expl\"\n"
    ".long \"__imp__log10l\"\n"
    ".text\n");

// cdecl (slot, words, count, out, double_result): out[0] EAX, out[1] the
// bytes popped, out[2..3] the double of ST(0) when double_result is 1,
// out[5..7] the ten bytes of its long double when it is 2.
__asm__(
    ".text\n"
    ".globl _ima_imports_guest_trampoline\n"
    "_ima_imports_guest_trampoline:\n"
    "  pushl %ebp\n"
    "  movl %esp, %ebp\n"
    "  pushl %esi\n"
    "  pushl %edi\n"
    "  pushl %ebx\n"
    "  movl 8(%ebp), %eax\n"
    "  movl _ima_imports_guest_slots(,%eax,4), %eax\n"
    "  movl (%eax), %ebx\n"
    "  movl 12(%ebp), %esi\n"
    "  movl 16(%ebp), %edx\n"
    "  movl %esp, %edi\n"
    "1:\n"
    "  testl %edx, %edx\n"
    "  jz 2f\n"
    "  decl %edx\n"
    "  pushl (%esi,%edx,4)\n"
    "  jmp 1b\n"
    "2:\n"
    "  movl %esp, %esi\n"
    "  call *%ebx\n"
    "  movl 20(%ebp), %ecx\n"
    "  movl %eax, (%ecx)\n"
    "  movl %edx, 16(%ecx)\n"
    "  movl %esp, %edx\n"
    "  subl %esi, %edx\n"
    "  movl %edx, 4(%ecx)\n"
    "  cmpl $0, 24(%ebp)\n"
    "  je 3f\n"
    "  cmpl $2, 24(%ebp)\n"
    "  je 4f\n"
    "  fstpl 8(%ecx)\n"
    "  jmp 3f\n"
    "4:\n"
    "  fstpt 20(%ecx)\n"
    "3:\n"
    "  movl %edi, %esp\n"
    "  popl %ebx\n"
    "  popl %edi\n"
    "  popl %esi\n"
    "  popl %ebp\n"
    "  ret\n");

extern void *ima_imports_guest_slots[];
void ima_imports_guest_trampoline(unsigned slot, const unsigned *words, unsigned count, unsigned *out,
                                  unsigned double_result);

GUEST_EXPORT unsigned ima_imports_guest_call(unsigned slot, const unsigned *words, unsigned count, unsigned *out,
                                             unsigned double_result) {
  if (slot >= IMA_GUEST_SLOT_COUNT) return 0;
  ima_imports_guest_trampoline(slot, words, count, out, double_result);
  return 1;
}

// Calls a routine by its address with no arguments (one that
// GetProcAddress handed out); returns EAX.
GUEST_EXPORT unsigned ima_imports_guest_call_address(unsigned address) {
  return ((unsigned (*)(void))address)();
}

// Whether x87 arithmetic keeps the full 64-bit significand after the
// control word was saved and loaded again (as every routine that changes
// the rounding for a while does): 1 + 2^-60 is 1 again at 53 or 24 bits.
GUEST_EXPORT unsigned ima_imports_guest_extended_sum(void) {
  unsigned short control = 0;
  __asm__ __volatile__("fnstcw %0\n\tfldcw %0" : "+m"(control));
  volatile long double one = 1.0L, tiny = 0x1p-60L;
  return one + tiny != one;
}

// The SSE control and status word.
GUEST_EXPORT unsigned ima_imports_guest_sse_control(void) {
  unsigned word = 0;
  __asm__ __volatile__("stmxcsr %0" : "=m"(word));
  return word;
}

// What the import slot holds: a stub's address, or a variable's.
GUEST_EXPORT unsigned ima_imports_guest_slot(unsigned slot) {
  return slot < IMA_GUEST_SLOT_COUNT ? *(const unsigned *)ima_imports_guest_slots[slot] : 0;
}

// Three initialisers and a null entry between them, each adding its mark.
static unsigned initialised;
static void first(void) { initialised = initialised * 10 + 1; }
static void second(void) { initialised = initialised * 10 + 2; }
static void third(void) { initialised = initialised * 10 + 3; }
static void (*const initialisers[])(void) = {first, 0, second, third};

GUEST_EXPORT unsigned ima_imports_guest_initterm(void) {
  typedef void (*initterm_fn)(void (*const *)(void), void (*const *)(void));
  initialised = 0;
  (*(initterm_fn *)ima_imports_guest_slots[IMA_GUEST_INITTERM])(initialisers, initialisers + 4);
  return initialised;
}
