#include "unicorn_page_locks.h"

#include <dlfcn.h>
#include <unicorn/unicorn.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace korvel {
namespace {

// The engine's collection type is opaque here: only its address passes.
struct PageCollection;
// The token: an address of our own that the engine never allocates.
char page_lock_token_byte;
PageCollection *const kPageLockToken = reinterpret_cast<PageCollection *>(&page_lock_token_byte);

using LockRoutine = PageCollection *(*)(void *engine, unsigned long start, unsigned long end);
using UnlockRoutine = void (*)(PageCollection *collection);

bool engine_is_2_0() {
  unsigned major = 0, minor = 0;
  uc_version(&major, &minor);
  return major == 2 && minor == 0;
}

template <class Routine>
Routine engine_lock_routine(const char *name) {
  return reinterpret_cast<Routine>(dlsym(RTLD_NEXT, name));
}

// Decided when the program starts, before any engine runs; a plain flag,
// as the engine asks at every guest store.
const bool page_locks_skipped = engine_is_2_0();

constexpr unsigned kPageBits = 12;
constexpr std::uint64_t kPageSize = std::uint64_t{1} << kPageBits;
// Pages of the 32-bit address space; pages above it are never made fast.
constexpr std::uint64_t kPages = std::uint64_t{1} << (32 - kPageBits);

// The pages of one processor's address space that ever held translated
// code (or may: the page after a block's first is marked with it). Marks
// are only ever set: a page whose code has since been thrown away keeps the
// engine's full check of its stores.
class CodePages {
 public:
  CodePages() : bits_(kPages / 64, 0) {}
  // Whether the page was marked before.
  bool mark(std::uint64_t page) {
    std::uint64_t &word = bits_[page / 64];
    const std::uint64_t bit = std::uint64_t{1} << (page % 64);
    const bool was = (word & bit) != 0;
    word |= bit;
    return was;
  }
  bool marked(std::uint64_t page) const { return (bits_[page / 64] >> (page % 64) & 1) != 0; }

 private:
  std::vector<std::uint64_t> bits_;
};

// The code pages of a processor. Kept for the life of the program: an
// engine made later at the address of a closed one inherits its marks,
// which only costs it checks. An engine runs on one thread at a time, so
// each thread keeps the processor it asked for last.
CodePages &code_pages_of(void *cpu) {
  thread_local void *last_cpu = nullptr;
  thread_local CodePages *last_pages = nullptr;
  if (cpu == last_cpu) return *last_pages;
  static std::mutex mutex;
  static std::unordered_map<void *, std::unique_ptr<CodePages>> processors;
  const std::lock_guard<std::mutex> lock(mutex);
  std::unique_ptr<CodePages> &pages = processors[cpu];
  if (!pages) pages = std::make_unique<CodePages>();
  last_cpu = cpu;
  last_pages = pages.get();
  return *pages;
}

using PageRoutine = void (*)(void *cpu, std::uint64_t address);

// The engine's routines that take a page's store check away from its
// translation-table entries (once the page is known to hold no code) and
// that drop a page's entries (when it comes to hold code).
struct StoreCheckRoutines {
  PageRoutine clear_check = engine_lock_routine<PageRoutine>("tlb_set_dirty_x86_64");
  PageRoutine drop_page = engine_lock_routine<PageRoutine>("tlb_flush_page_x86_64");
  bool usable() const { return page_locks_skipped && clear_check != nullptr && drop_page != nullptr; }
};

const StoreCheckRoutines &store_check_routines() {
  static const StoreCheckRoutines routines;
  return routines;
}

}  // namespace

bool unicorn_page_locks_skipped() { return page_locks_skipped; }

}  // namespace korvel

extern "C" {

__attribute__((visibility("default"))) korvel::PageCollection *page_collection_lock_x86_64(void *engine,
                                                                                          unsigned long start,
                                                                                          unsigned long end) {
  if (korvel::page_locks_skipped) return korvel::kPageLockToken;
  static const auto own = korvel::engine_lock_routine<korvel::LockRoutine>("page_collection_lock_x86_64");
  return own(engine, start, end);
}

__attribute__((visibility("default"))) void page_collection_unlock_x86_64(korvel::PageCollection *collection) {
  if (collection == korvel::kPageLockToken) return;
  static const auto own = korvel::engine_lock_routine<korvel::UnlockRoutine>("page_collection_unlock_x86_64");
  own(collection);
}

// A block of code is about to be translated at `pc` (a linear address:
// code segment base plus EIP). Its page and the next, which a block may
// run into, are marked before the engine reads the code; a page marked
// now for the first time loses its translation-table entries, so that any
// entry that skipped the store check is made again with the check.
__attribute__((visibility("default"))) void *tb_gen_code_x86_64(void *cpu, std::uint64_t pc, std::uint64_t cs_base,
                                                                std::uint32_t flags, int cflags) {
  using GenerateRoutine = void *(*)(void *, std::uint64_t, std::uint64_t, std::uint32_t, int);
  static const auto own = korvel::engine_lock_routine<GenerateRoutine>("tb_gen_code_x86_64");
  const auto &routines = korvel::store_check_routines();
  if (routines.usable()) {
    korvel::CodePages &pages = korvel::code_pages_of(cpu);
    for (std::uint64_t page = pc >> korvel::kPageBits; page <= (pc >> korvel::kPageBits) + 1; ++page)
      if (page < korvel::kPages && !pages.mark(page)) routines.drop_page(cpu, page << korvel::kPageBits);
  }
  return own(cpu, pc, cs_base, flags, cflags);
}

// A translation-table entry is made. The engine keeps no record of which
// pages hold code, so it gives every writable page the store check, and a
// store to such a page leaves the translated code for the engine's slow
// path. Where the processor's linear address is the physical one (paging
// off, as in every session of this program) and the page never held
// translated code, the check is taken off the entry: a store there cannot
// overwrite code. The program maps all guest memory writable and installs
// no memory hooks, which the slow path would otherwise serve.
__attribute__((visibility("default"))) void tlb_set_page_with_attrs_x86_64(void *cpu, std::uint64_t vaddr,
                                                                           std::uint64_t paddr, std::uint32_t attrs,
                                                                           int prot, int mmu_idx, std::uint64_t size) {
  using SetPageRoutine = void (*)(void *, std::uint64_t, std::uint64_t, std::uint32_t, int, int, std::uint64_t);
  static const auto own = korvel::engine_lock_routine<SetPageRoutine>("tlb_set_page_with_attrs_x86_64");
  own(cpu, vaddr, paddr, attrs, prot, mmu_idx, size);
  const auto &routines = korvel::store_check_routines();
  const std::uint64_t page = vaddr >> korvel::kPageBits;
  if (routines.usable() && vaddr == paddr && size == korvel::kPageSize && page < korvel::kPages &&
      !korvel::code_pages_of(cpu).marked(page))
    routines.clear_check(cpu, vaddr);
}
}
