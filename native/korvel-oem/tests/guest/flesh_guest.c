// A test library whose import table holds the decorated names the flesh
// session answers, exactly as the imaging library imports them, and one
// export that calls any of them: `flesh_guest_call` pushes the argument
// words, sets ECX to the object, calls through the import slot and reports
// how many argument bytes the callee removed.
//
// C cannot name symbols with "?" and "@"; the slot table is written in
// assembly, where quoted names can.
#include "flesh_guest.h"

#define GUEST_EXPORT __declspec(dllexport)

__asm__(
    ".section .rdata,\"dr\"\n"
    ".globl _flesh_guest_slots\n"
    "_flesh_guest_slots:\n"
    ".long \"__imp_??0?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QAE@XZ\"\n"
    ".long \"__imp_??0?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QAE@PBD@Z\"\n"
    ".long \"__imp_??0?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QAE@PBDI@Z\"\n"
    ".long \"__imp_??0?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QAE@ID@Z\"\n"
    ".long \"__imp_??0?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QAE@ABV01@@Z\"\n"
    ".long \"__imp_??1?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QAE@XZ\"\n"
    ".long \"__imp_??4?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QAEAAV01@PBD@Z\"\n"
    ".long \"__imp_??4?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QAEAAV01@ABV01@@Z\"\n"
    ".long \"__imp_?assign@?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QAEAAV12@PBD@Z\"\n"
    ".long \"__imp_?assign@?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QAEAAV12@ABV12@II@Z\"\n"
    ".long \"__imp_??Y?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QAEAAV01@PBD@Z\"\n"
    ".long \"__imp_??Y?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QAEAAV01@ABV01@@Z\"\n"
    ".long \"__imp_??Y?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QAEAAV01@D@Z\"\n"
    ".long \"__imp_?append@?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QAEAAV12@ID@Z\"\n"
    ".long \"__imp_?erase@?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QAEAAV12@II@Z\"\n"
    ".long \"__imp_?resize@?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QAEXI@Z\"\n"
    ".long \"__imp_?substr@?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QBE?AV12@II@Z\"\n"
    ".long \"__imp_?find_first_of@?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QBEIPBDII@Z\"\n"
    ".long \"__imp_?find_first_of@?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QBEIDI@Z\"\n"
    ".long \"__imp_?find_first_not_of@?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QBEIPBDII@Z\"\n"
    ".long \"__imp_?find_last_of@?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QBEIPBDII@Z\"\n"
    ".long \"__imp_?rfind@?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QBEIPBDII@Z\"\n"
    ".long \"__imp_?rfind@?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QBEIDI@Z\"\n"
    ".long \"__imp_?find@?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QBEIPBDII@Z\"\n"
    ".long \"__imp_?find@?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QBEIPBDI@Z\"\n"
    ".long \"__imp_?max_size@?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QBEIXZ\"\n"
    ".long \"__imp_?c_str@?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QBEPBDXZ\"\n"
    ".long \"__imp_?size@?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QBEIXZ\"\n"
    ".long \"__imp_?compare@?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QBEHABV12@@Z\"\n"
    ".long \"__imp_??A?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QAEAADI@Z\"\n"
    ".long \"__imp_??A?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QBEABDI@Z\"\n"
    ".long \"__imp_??$?8DU?$char_traits@D@std@@V?$allocator@D@1@@std@@YA_NABV?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@0@0@Z\"\n"
    ".long \"__imp_??$?8DU?$char_traits@D@std@@V?$allocator@D@1@@std@@YA_NABV?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@0@PBD@Z\"\n"
    ".long \"__imp_??$?8DU?$char_traits@D@std@@V?$allocator@D@1@@std@@YA_NPBDABV?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@0@@Z\"\n"
    ".long \"__imp_??$?9DU?$char_traits@D@std@@V?$allocator@D@1@@std@@YA_NABV?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@0@0@Z\"\n"
    ".long \"__imp_??$?MDU?$char_traits@D@std@@V?$allocator@D@1@@std@@YA_NABV?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@0@0@Z\"\n"
    ".long \"__imp_?insert@?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QAEAAV12@IPBD@Z\"\n"
    ".long \"__imp_?compare@?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QBEHIIPBD@Z\"\n"
    ".long \"__imp__time\"\n"
    ".long \"__imp__ctime\"\n"
    ".long \"__imp___itoa\"\n"
    ".long \"__imp__strncpy\"\n"
    ".long \"__imp___stricmp\"\n"
    ".long \"__imp__sprintf\"\n"
    ".long \"__imp__vsprintf\"\n"
    ".long \"__imp___onexit\"\n"
    ".long \"__imp____dllonexit\"\n"
    ".long \"__imp___getpid\"\n"
    ".long \"__imp_??_V@YAXPAX@Z\"\n"
    ".long \"__imp____RTDynamicCast\"\n"
    ".long \"__imp_??0exception@@QAE@XZ\"\n"
    ".long \"__imp_??0exception@@QAE@ABQBD@Z\"\n"
    ".long \"__imp_??0exception@@QAE@ABV0@@Z\"\n"
    ".long \"__imp_??1exception@@UAE@XZ\"\n"
    ".long \"__imp_?what@exception@@UBEPBDXZ\"\n"
    ".long \"__imp_?name@type_info@@QBEPBDXZ\"\n"
    ".long \"__imp__strncmp\"\n"
    ".long \"__imp__exit\"\n"
    ".long \"__imp__strchr\"\n"
    ".long \"__imp__InitializeCriticalSection\"\n"
    ".long \"__imp__EnterCriticalSection\"\n"
    ".long \"__imp__LeaveCriticalSection\"\n"
    ".long \"__imp__DeleteCriticalSection\"\n"
    ".text\n");

// cdecl (slot, object, words, count, popped): the words go on the stack
// last first, so word 0 lies nearest the return address.
__asm__(
    ".text\n"
    ".globl _flesh_guest_trampoline\n"
    "_flesh_guest_trampoline:\n"
    "  pushl %ebp\n"
    "  movl %esp, %ebp\n"
    "  pushl %esi\n"
    "  pushl %edi\n"
    "  pushl %ebx\n"
    "  movl 8(%ebp), %eax\n"
    "  movl _flesh_guest_slots(,%eax,4), %eax\n"
    "  movl (%eax), %ebx\n"
    "  movl 16(%ebp), %esi\n"
    "  movl 20(%ebp), %edx\n"
    "  movl %esp, %edi\n"
    "1:\n"
    "  testl %edx, %edx\n"
    "  jz 2f\n"
    "  decl %edx\n"
    "  pushl (%esi,%edx,4)\n"
    "  jmp 1b\n"
    "2:\n"
    "  movl %esp, %esi\n"
    "  movl 12(%ebp), %ecx\n"
    "  call *%ebx\n"
    "  movl %esp, %edx\n"
    "  subl %esi, %edx\n"
    "  movl 24(%ebp), %ecx\n"
    "  movl %edx, (%ecx)\n"
    "  movl %edi, %esp\n"
    "  popl %ebx\n"
    "  popl %edi\n"
    "  popl %esi\n"
    "  popl %ebp\n"
    "  ret\n");

unsigned flesh_guest_trampoline(unsigned slot, unsigned object, const unsigned *words, unsigned count,
                                unsigned *popped);

GUEST_EXPORT unsigned flesh_guest_call(unsigned slot, unsigned object, const unsigned *words, unsigned count,
                                       unsigned *popped) {
  if (slot >= FLESH_GUEST_SLOT_COUNT) return 0xFFFFFFFFu;
  return flesh_guest_trampoline(slot, object, words, count, popped);
}
