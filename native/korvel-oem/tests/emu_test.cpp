#include "emu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

#include "emu_crt.h"
#include "emu_image_memory.h"
#include "failure.h"
#include "failure_text.h"
#include "file_contents.h"
#include "guest_session.h"
#include "hex_text.h"
#include "pe_builder.h"
#include "temp_dir.h"

namespace korvel {
namespace {

using namespace emu_layout;
using testing::GuestSession;

using testing::failure_text;

// ---- calls ----

using EmuCall = GuestSession;

TEST_F(EmuCall, CdeclStdcallAndThiscallRoutinesReturnEax) {
  EXPECT_EQ(call("guest_add", {40, 2}), 42u);
  EXPECT_EQ(call("guest_add", {0xFFFFFFFF, 3}), 2u);
  // Ends in ret 8: the callee pops, which the frame allows.
  EXPECT_EQ(call("guest_add_stdcall", {4, 2}), 42u);

  // A method: the object in ECX, which emu_call itself never touches.
  const std::uint32_t counter = put(std::vector<std::int32_t>{1, 3});  // total, scale
  emu_write_reg(*session, UC_X86_REG_ECX, counter);
  EXPECT_EQ(call("guest_counter_step", {5, 7}), 23u);
  EXPECT_EQ(emu_read_u32(*session, counter), 23u);
  emu_write_reg(*session, UC_X86_REG_ECX, counter);
  EXPECT_EQ(call("guest_counter_step", {1, 0}), 26u);
}

TEST_F(EmuCall, FrameHoldsTheTrapAddressAndTheArgumentWords) {
  // No words: only the trap address, at ESP = 0x7dffeffc.
  EXPECT_EQ(call("guest_entry_esp"), 0x7dffeffcu);
  EXPECT_EQ(emu_read_u32(*session, 0x7dffeffc), kReturnTrap);
  EXPECT_EQ(emu_read_u32(*session, 0x7dfff000), 0u);

  EXPECT_EQ(call("guest_entry_esp", {0x11111111, 0x22222222}), 0x7dffeff4u);
  EXPECT_EQ(emu_read_u32(*session, 0x7dffeff4), kReturnTrap);
  EXPECT_EQ(emu_read_u32(*session, 0x7dffeff8), 0x11111111u);
  EXPECT_EQ(emu_read_u32(*session, 0x7dffeffc), 0x22222222u);
}

TEST_F(EmuCall, OtherStackTopAndTrap) {
  // A session kind with its own layout passes its own stack top and trap.
  emu_map_region(*session, 0x0e000000, 0x01000000);
  const std::uint8_t hlt = 0xF4;
  emu_write_bytes(*session, 0x0e7ffff0, {&hlt, 1});
  const std::uint32_t words[] = {9};
  EXPECT_EQ(emu_call(*session, entry("guest_entry_esp"), words, 0x0f000000, 0x0e7ffff0), 0x0effeff8u);
  EXPECT_EQ(emu_read_u32(*session, 0x0effeff8), 0x0e7ffff0u);
}

// Guest stores that overwrite translated code still throw the translation
// away (the engine's page locks are skipped, not its check): a store into
// the very block that runs, and one into a routine run before.
TEST_F(EmuCall, StoresIntoTranslatedCodeTakeEffect) {
  constexpr std::uint32_t kCode = 0x0e000000, kOther = 0x0e001000;
  emu_map_region(*session, kCode, 0x2000);
  const auto routine = [this](std::uint32_t at, std::uint32_t target, std::uint8_t value, bool then_result) {
    // mov byte [target], value; (mov eax, 1;) ret
    std::vector<std::uint8_t> code = {0xC6, 0x05, static_cast<std::uint8_t>(target), static_cast<std::uint8_t>(target >> 8),
                                      static_cast<std::uint8_t>(target >> 16), static_cast<std::uint8_t>(target >> 24),
                                      value};
    if (then_result) code.insert(code.end(), {0xB8, 0x01, 0x00, 0x00, 0x00});
    code.push_back(0xC3);
    emu_write_bytes(*session, at, code);
  };
  // The immediate of its own "mov eax, 1" is at offset 8.
  routine(kCode, kCode + 8, 5, true);
  EXPECT_EQ(emu_call(*session, kCode, {}), 5u);

  const std::vector<std::uint8_t> other = {0xB8, 0x01, 0x00, 0x00, 0x00, 0xC3};  // mov eax, 1; ret
  emu_write_bytes(*session, kOther, other);
  EXPECT_EQ(emu_call(*session, kOther, {}), 1u);
  routine(kCode + 0x100, kOther + 1, 7, false);
  emu_call(*session, kCode + 0x100, {});
  EXPECT_EQ(emu_call(*session, kOther, {}), 7u);
}

// A page that took a data store (whose entry then skips the engine's
// check) and is run as code within the same call: a later store still
// throws its translation away. The routine "mov eax, imm32; ret" starts a
// page (its immediate there) or ends one (the immediate's last byte on the
// next page, which the block runs into).
struct CodeAfterData {
  std::uint32_t caller;         // where the calling routine is mapped
  std::uint32_t entry, target;  // the routine; the byte stored into
  std::uint32_t before, after;  // its results after storing 3 and 9
};

class EmuStoresIntoCode : public GuestSession, public ::testing::WithParamInterface<CodeAfterData> {};

TEST_P(EmuStoresIntoCode, OnAPageThatHeldDataTakeEffect) {
  const CodeAfterData &c = GetParam();
  const std::uint32_t kCode = c.caller;
  emu_map_region(*session, kCode, 0x4000);
  const std::vector<std::uint8_t> result = {0xB8, 0x01, 0x00, 0x00, 0x00, 0xC3};  // mov eax, 1; ret
  emu_write_bytes(*session, c.entry, result);
  std::vector<std::uint8_t> routine;
  const auto word = [&routine](std::uint32_t w) {
    for (int k = 0; k < 4; ++k) routine.push_back(static_cast<std::uint8_t>(w >> (8 * k)));
  };
  const auto store = [&](std::uint8_t value) {  // mov byte [target], value
    routine.insert(routine.end(), {0xC6, 0x05});
    word(c.target);
    routine.push_back(value);
  };
  const auto call_entry = [&] {  // call entry
    routine.push_back(0xE8);
    word(c.entry - (kCode + static_cast<std::uint32_t>(routine.size()) + 4));
  };
  store(3);
  call_entry();
  routine.insert(routine.end(), {0x89, 0xC1});  // mov ecx, eax
  store(9);
  call_entry();
  routine.push_back(0xC3);
  emu_write_bytes(*session, kCode, routine);
  EXPECT_EQ(emu_call(*session, kCode, {}), c.after);
  EXPECT_EQ(emu_read_reg(*session, UC_X86_REG_ECX), c.before);
}

// Two pages from the caller's: the page after a block's first counts as
// code with it. Addresses no other routine of the program runs at: an
// engine made where a closed one was inherits its marks of code pages.
INSTANTIATE_TEST_SUITE_P(Routines, EmuStoresIntoCode,
                         ::testing::Values(CodeAfterData{0x0c000000, 0x0c002000, 0x0c002001, 3, 9},
                                           CodeAfterData{0x0c100000, 0x0c102ffc, 0x0c103000, 0x03000001,
                                                         0x09000001}));

TEST_F(EmuCall, RunsLongRoutinesWithoutAnInstructionLimit) {
  // 150 million instructions: no count or time limit cuts a routine short.
  EXPECT_EQ(call("guest_loop", {50'000'000}), 150'000'000u);
  EXPECT_EQ(call("guest_loop", {0}), 0u);
}

TEST_F(EmuCall, ARoutinePastItsLimitIsStoppedAndTheSessionGoesOn) {
  session->call_limit_seconds = 0.05;
  // About twelve billion instructions: far beyond the limit.
  EXPECT_EQ(call_error("guest_loop", {0xFFFFFFFFu}),
            "emulated guest_loop ran past its limit of 0.05 s (KORVEL_EMU_TIMEOUT)");
  EXPECT_EQ(call("guest_add", {2, 3}), 5u);
  EXPECT_EQ(call("guest_loop", {1000}), 3000u);
}

struct LimitCase {
  const char *text;  // null: unset
  double seconds;
};

class EmuCallLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(EmuCallLimit, ComesFromTheEnvironment) {
  const LimitCase &c = GetParam();
  const char *old = std::getenv("KORVEL_EMU_TIMEOUT");
  const std::string kept = old == nullptr ? "" : old;
  if (c.text == nullptr) {
    ::unsetenv("KORVEL_EMU_TIMEOUT");
  } else {
    ::setenv("KORVEL_EMU_TIMEOUT", c.text, 1);
  }
  EXPECT_EQ(emu_call_limit_from_environment(), c.seconds) << (c.text == nullptr ? "unset" : c.text);
  if (old == nullptr) {
    ::unsetenv("KORVEL_EMU_TIMEOUT");
  } else {
    ::setenv("KORVEL_EMU_TIMEOUT", kept.c_str(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, EmuCallLimit,
                         ::testing::Values(LimitCase{nullptr, 300.0}, LimitCase{"", 300.0}, LimitCase{"12", 12.0},
                                           LimitCase{"0.5", 0.5}, LimitCase{"0", 300.0}, LimitCase{"-3", 300.0},
                                           LimitCase{"ten", 300.0}, LimitCase{"5s", 300.0},
                                           LimitCase{"inf", 300.0}, LimitCase{"1e9", 300.0}));

TEST_F(EmuCall, UnmappedReadIsAFaultAtTheFaultingInstruction) {
  EXPECT_EQ(call_error("guest_read_unmapped"),
            "emulation fault at " + hex_text(entry("guest_read_unmapped")) + ": READ_UNMAPPED");
  // The session stays usable.
  EXPECT_EQ(call("guest_add", {1, 2}), 3u);
}

TEST_F(EmuCall, JumpToUnmappedCodeIsAFetchFault) {
  EXPECT_EQ(failure_text([&] { emu_call(*session, 0x20000000, {}); }),
            "emulation fault at 0x20000000: FETCH_UNMAPPED");
}

TEST_F(EmuCall, UnhandledImportEndsTheCallWithItsName) {
  EXPECT_EQ(call_error("guest_unhandled"), "OEM code called an unhandled import: rand");
  EXPECT_FALSE(session->pending_error.has_value());
  EXPECT_EQ(call("guest_add", {1, 2}), 3u);
}

TEST_F(EmuCall, AdapterAnswersComeAfterTheSharedOnes) {
  std::vector<std::string> asked;
  open("OEM flesh", [&asked](EmuSession &, const std::string &name) {
    asked.push_back(name);
    return name == "rand" ? ImportAnswer::of(41) : ImportAnswer::unknown();
  });
  EXPECT_EQ(call("guest_unhandled"), 42u);
  // malloc is a shared answer: the adapter is never asked about it.
  call("guest_malloc", {8});
  EXPECT_EQ(asked, std::vector<std::string>{"rand"});
}

// Kind-specific session data, reached from an adapter's own answer, which
// ends the guest's call itself by setting EAX, ESP and EIP.
struct ReturningKind : EmuSessionData {
  int answered = 0;
};

TEST_F(EmuCall, AnAnswerMayEndTheGuestCallItself) {
  session = emu_context_new(KORVEL_TEST_GUEST_DLL, std::make_unique<ReturningKind>(),
                            emu_import_handler("OEM flesh", [](EmuSession &s, const std::string &name) {
                              if (name != "rand") return ImportAnswer::unknown();
                              ++s.data<ReturningKind>().answered;
                              const std::uint32_t esp = emu_read_reg(s, UC_X86_REG_ESP);
                              emu_write_reg(s, UC_X86_REG_EAX, 99);
                              emu_write_reg(s, UC_X86_REG_EIP, emu_read_u32(s, esp));
                              emu_write_reg(s, UC_X86_REG_ESP, esp + 4);
                              return ImportAnswer::done();
                            }));
  EXPECT_EQ(call("guest_unhandled"), 100u);
  EXPECT_EQ(call("guest_unhandled"), 100u);
  EXPECT_EQ(session->data<ReturningKind>().answered, 2);
}

// A library that imports runtime and Windows functions side by side: names
// the session gives argument words get the stdcall stub, the rest the cdecl
// one (floor keeps its x87 form).
TEST_F(EmuCall, MixedStubsPopOnlyTheNamedFunctionsWords) {
  const auto words = [](const std::string &name) -> std::uint32_t { return name == "rand" ? 2 : 0; };
  session = emu_context_new(KORVEL_TEST_GUEST_DLL, nullptr, emu_import_handler("OEM code", [](EmuSession &, const std::string &name) {
                              return name == "rand" ? ImportAnswer::of(1) : ImportAnswer::unknown();
                            }),
                            StubForm::mixed_stubs(words));
  std::map<std::string, std::vector<std::uint8_t>> stubs;
  for (const auto &[address, name] : emu_stub_table(*session)) stubs[name] = emu_read_bytes(*session, address, 3);
  EXPECT_EQ(stubs["rand"], (std::vector<std::uint8_t>{0xC2, 0x08, 0x00}));
  EXPECT_EQ(stubs["malloc"][0], 0xC3);
  EXPECT_EQ(stubs["floor"][0], 0xDD);
  EXPECT_EQ(call("guest_malloc", {8}) % 16, 0u);
}

TEST_F(EmuCall, HostErrorsInsideTheHandlerReachTheCaller) {
  session = emu_context_new(KORVEL_TEST_GUEST_DLL, nullptr, [](EmuSession &s, std::uint32_t address) {
    if (s.stubs.count(address)) throw std::runtime_error("handler broke");
  });
  EXPECT_THROW(call("guest_malloc", {8}), std::runtime_error);
  EXPECT_EQ(call("guest_add", {2, 2}), 4u);
}

TEST_F(EmuCall, AFailureRaisedByAHandlerBecomesThePendingError) {
  session = emu_context_new(KORVEL_TEST_GUEST_DLL, nullptr, [](EmuSession &s, std::uint32_t address) {
    if (s.stubs.count(address)) emu_fail(s, "OEM DRA ran out of patience");
  });
  EXPECT_EQ(call_error("guest_malloc", {8}), "OEM DRA ran out of patience");
  EXPECT_EQ(call("guest_add", {2, 3}), 5u);
}

TEST(EmuCheckStatus, ZeroPassesAnythingElseFails) {
  EXPECT_NO_THROW(emu_check_status("Sba", 0));
  EXPECT_EQ(failure_text([] { emu_check_status("Sba", 0x8004); }), "Sba failed, return code 0x8004");
  EXPECT_EQ(failure_text([] { emu_check_status("runAnalysis", 0xFFFFFFFF); }),
            "runAnalysis failed, return code 0xffffffff");
}

TEST_F(EmuCall, StatusOfAGuestRoutine) {
  EXPECT_EQ(failure_text([&] { emu_check_status("guest_add", call("guest_add", {0x7fff, 1})); }),
            "guest_add failed, return code 0x8000");
}

// ---- creation ----

TEST(EmuContextNew, LoaderErrorsComeBackUnchanged) {
  korvel::testing::TempDir dir;
  const auto text = dir.write("text.dll", "MZ but nothing else");
  EXPECT_EQ(failure_text([&] { emu_context_new(dir / "none.dll", nullptr, nullptr); }),
            (dir / "none.dll").string() + ": No such file or directory");
  EXPECT_EQ(failure_text([&] { emu_context_new(text, nullptr, nullptr); }), text.string() + ": PE truncated at 0x3c");
}

// Sections a loader maps from the file (page-aligned in both), one copied
// (off a page of the file) and two that share a page (copied, in order).
korvel::testing::PeBuilder image_of_every_layout() {
  korvel::testing::PeBuilder pe;
  pe.size_of_image = 0x8000;
  const auto pattern = [](std::size_t n, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7 + (i >> 8));
    return bytes;
  };
  pe.sections.push_back({0x1000, 0x3000, 0x1000, pattern(0x2100, 1), std::nullopt});
  pe.sections.push_back({0x4000, 0x800, 0x3200, pattern(0x600, 2), std::nullopt});
  pe.sections.push_back({0x5000, 0x1000, 0x4000, pattern(0x1000, 3), std::nullopt});
  pe.sections.push_back({0x5800, 0x1000, 0x5000, pattern(0x1000, 4), std::nullopt});
  return pe;
}

// The image as the guest must see it, laid out byte by byte.
std::vector<std::uint8_t> laid_out(const korvel::testing::PeBuilder &pe, const std::vector<std::uint8_t> &file) {
  std::vector<std::uint8_t> memory(pe.size_of_image, 0);
  std::copy_n(file.begin(), std::min<std::size_t>(pe.size_of_headers, file.size()), memory.begin());
  for (const auto &section : pe.sections)
    std::copy(section.data.begin(), section.data.end(), memory.begin() + section.virtual_address);
  return memory;
}

TEST(EmuContextNew, TheImageReadsAsLaidOutWhetherMappedOrCopied) {
  const korvel::testing::PeBuilder pe = image_of_every_layout();
  const std::vector<std::uint8_t> bytes = pe.build();
  const std::vector<std::uint8_t> want = laid_out(pe, bytes);
  korvel::testing::TempDir dir;
  const auto path = dir.write("layouts.dll", std::string(bytes.begin(), bytes.end()));

  // Only the first section is mapped: the second lies off a page of the
  // file, the last two share a page.
  EXPECT_EQ(EmuImageMemory(pe_load_dll(path), pe.size_of_image).mapped_pieces(), 1u);
  EXPECT_EQ(EmuImageMemory(pe_parse(bytes), pe.size_of_image).mapped_pieces(), 0u);

  auto session = emu_context_new(path, nullptr, nullptr);
  EXPECT_EQ(emu_read_bytes(*session, pe.image_base, pe.size_of_image), want);
  // Stores into the mapped section reach neither the file nor the next session.
  emu_write_bytes(*session, pe.image_base + 0x1000, std::vector<std::uint8_t>(0x1800, 0xEE));
  EXPECT_EQ(emu_read_u32(*session, pe.image_base + 0x17FC), 0xEEEEEEEEu);
  auto next = emu_context_new(path, nullptr, nullptr);
  EXPECT_EQ(emu_read_bytes(*next, pe.image_base, pe.size_of_image), want);
  EXPECT_EQ(korvel::testing::file_contents(path), std::string(bytes.begin(), bytes.end()));
  // And the image held in memory reads the same.
  auto held = emu_open(nullptr, nullptr);
  emu_map_image(*held, pe_parse(bytes));
  EXPECT_EQ(emu_read_bytes(*held, pe.image_base, pe.size_of_image), want);
}

TEST(EmuContextNew, MappingErrorsAreUnicornCodes) {
  korvel::testing::TempDir dir;
  korvel::testing::PeBuilder over_heap;  // the image would lie on the heap
  over_heap.image_base = kHeapBase;
  korvel::testing::PeBuilder unaligned;
  unaligned.image_base = 0x10000010;
  korvel::testing::PeBuilder empty;
  empty.size_of_image = 0;
  korvel::testing::PeBuilder small;  // a section beyond the image's end
  small.size_of_image = 0x100;
  small.sections.push_back({0x5000, 0x10, 0x400, std::vector<std::uint8_t>(16, 0x90), std::nullopt});
  const struct {
    const char *name;
    korvel::testing::PeBuilder pe;
    const char *message;
  } cases[] = {{"over_heap", over_heap, "unicorn: MAP"},
               {"unaligned", unaligned, "unicorn: ARG"},
               {"empty", empty, "unicorn: ARG"},
               {"small", small, "unicorn: WRITE_UNMAPPED"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const auto bytes = c.pe.build();
    const auto path = dir.write(c.name, std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(failure_text([&] { emu_context_new(path, nullptr, nullptr); }), c.message);
  }
}

TEST_F(EmuCall, ExportsAreFoundByName) {
  EXPECT_GT(entry("guest_add"), 0x10000000u);
  EXPECT_EQ(failure_text([&] { entry("guest_nothing"); }),
            std::string(KORVEL_TEST_GUEST_DLL) + ": no export named guest_nothing");
}

// ---- stubs and the hook ----

using EmuStubs = GuestSession;

TEST_F(EmuStubs, EachImportGetsItsSlotAndStubBytes) {
  const PeImage image = pe_load_dll(KORVEL_TEST_GUEST_DLL);
  const auto table = emu_stub_table(*session);
  ASSERT_EQ(table.size(), image.imports.size());
  for (std::size_t i = 0; i < image.imports.size(); ++i) {
    const PeImport &import = image.imports[i];
    const std::uint32_t slot = kStubBase + 16 * static_cast<std::uint32_t>(i);
    SCOPED_TRACE(import.name);
    EXPECT_EQ(table[i], std::make_pair(slot, import.name));
    EXPECT_EQ(emu_read_u32(*session, import.iat_address), slot);
    std::vector<std::uint8_t> expected{0xC3};
    if (import.name == "_ftol" || import.name == "_CIpow") expected = {0xDD, 0xD8, 0xC3};
    if (import.name == "floor" || import.name == "ceil") expected = {0xDD, 0x05, 0x00, 0x10, 0xF0, 0x7F, 0xC3};
    expected.resize(16, 0);
    EXPECT_EQ(emu_read_bytes(*session, slot, 16), expected);
  }
  EXPECT_EQ(emu_read_bytes(*session, kReturnTrap, 1), std::vector<std::uint8_t>{0xF4});
}

TEST_F(EmuStubs, StdcallStubsPopTheirArgumentWords) {
  const std::vector<PeImport> imports{{"Sleep", 0x10000100, "KERNEL32.dll"},
                                      {"CreateThread", 0x10000104, "KERNEL32.dll"},
                                      {"Unknown", 0x10000108, "KERNEL32.dll"}};
  const auto table = emu_write_import_stubs(*session, imports, 0x7f100000, StubForm::stdcall_stubs([](const std::string &n) {
    return n == "Sleep" ? 1u : n == "CreateThread" ? 6u : 0u;
  }));
  EXPECT_EQ(table.at(0x7f100000), "Sleep");
  EXPECT_EQ(emu_read_bytes(*session, 0x7f100000, 4), (std::vector<std::uint8_t>{0xC2, 0x04, 0x00, 0x00}));
  EXPECT_EQ(emu_read_bytes(*session, 0x7f100010, 3), (std::vector<std::uint8_t>{0xC2, 0x18, 0x00}));
  EXPECT_EQ(emu_read_bytes(*session, 0x7f100020, 3), (std::vector<std::uint8_t>{0xC2, 0x00, 0x00}));
  EXPECT_EQ(emu_read_u32(*session, 0x10000104), 0x7f100010u);
}

TEST_F(EmuStubs, TheHookSeesBothFloorInstructionsButNamesOnlyTheStart) {
  std::vector<std::uint32_t> seen;
  const ImportHandler standard = emu_import_handler("OEM code");
  session = emu_context_new(KORVEL_TEST_GUEST_DLL, nullptr, [&](EmuSession &s, std::uint32_t address) {
    seen.push_back(address);
    standard(s, address);
  });
  std::vector<std::uint32_t> floors;
  for (const auto &[address, name] : emu_stub_table(*session))
    if (name == "floor") floors.push_back(address);
  ASSERT_EQ(floors.size(), 2u);  // two imports of one name: two stubs

  const std::uint32_t x = put_double(-2.5), out = put(std::vector<double>{0, 0});
  call("guest_two_floors", {x, out});
  EXPECT_EQ(doubles_at(out, 2), (std::vector<double>{-3.0, -3.0}));
  for (std::uint32_t s : floors) {
    EXPECT_EQ(std::count(seen.begin(), seen.end(), s), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), s + 6), 1);
    EXPECT_FALSE(session->stubs.count(s + 6));
  }
  // Only stub-area instructions reach the handler: the library's own code runs unhooked.
  for (std::uint32_t address : seen) EXPECT_GE(address, kStubBase);
}

// ---- heap ----

using EmuHeap = GuestSession;

TEST_F(EmuHeap, BlocksAreSixteenByteAlignedFromTheHeapBase) {
  EXPECT_EQ(emu_heap_alloc(*session, 1), 0x60000000u);
  EXPECT_EQ(emu_heap_alloc(*session, 100), 0x60000010u);
  EXPECT_EQ(session->heap_top, 0x60000074u);
  // 0 bytes take 1: the top moves by one and the next block is 16 further.
  EXPECT_EQ(emu_heap_alloc(*session, 0), 0x60000080u);
  EXPECT_EQ(session->heap_top, 0x60000081u);
  EXPECT_EQ(emu_heap_alloc(*session, 0), 0x60000090u);
}

TEST_F(EmuHeap, InitialBytesThenZeros) {
  const std::vector<std::uint8_t> initial{'a', 'b', 'c'};
  const std::uint32_t block = emu_heap_alloc(*session, 5, initial);
  EXPECT_EQ(emu_read_bytes(*session, block, 6), (std::vector<std::uint8_t>{'a', 'b', 'c', 0, 0, 0}));
  EXPECT_EQ(emu_heap_alloc(*session, initial), 0x60000010u);
}

TEST_F(EmuHeap, ExhaustionSticks) {
  // A block may end exactly at 0x6ffc0000.
  EXPECT_EQ(emu_heap_alloc(*session, 0x0ffc0000), 0x60000000u);
  EXPECT_EQ(failure_text([&] { emu_heap_alloc(*session, 1); }), "emulated heap exhausted");
  EXPECT_EQ(failure_text([&] { emu_heap_alloc(*session, 0); }), "emulated heap exhausted");
}

TEST_F(EmuHeap, AHugeRequestExhaustsAFreshHeapForGood) {
  EXPECT_EQ(failure_text([&] { emu_heap_alloc(*session, 0xFFFFFFFF); }), "emulated heap exhausted");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(failure_text([&] { emu_heap_alloc(*session, 1); }), "emulated heap exhausted");
}

TEST_F(EmuHeap, AHeapMarkHandsTheSpaceOutAgainZeroed) {
  const std::uint32_t mark = session->heap_top;
  const std::uint32_t first = emu_heap_alloc(*session, 64);
  emu_write_bytes(*session, first, std::vector<std::uint8_t>(64, 0xAB));
  session->heap_top = mark;
  EXPECT_EQ(emu_heap_alloc(*session, 64), first);
  EXPECT_EQ(emu_read_bytes(*session, first, 64), std::vector<std::uint8_t>(64, 0));
}

// ---- registers and memory ----

using EmuMemory = GuestSession;

TEST_F(EmuMemory, UnreadableMemoryReadsAsZerosUnwritableFails) {
  EXPECT_EQ(emu_read_bytes(*session, 0x20000000, 4), std::vector<std::uint8_t>(4, 0));
  // Partly mapped: all zeros, not a partial read.
  emu_write_bytes(*session, 0x6ffffffe, std::vector<std::uint8_t>{1, 2});
  EXPECT_EQ(emu_read_bytes(*session, 0x6ffffffe, 4), std::vector<std::uint8_t>(4, 0));
  EXPECT_EQ(emu_read_bytes(*session, 0x6ffffffe, 2), (std::vector<std::uint8_t>{1, 2}));
  EXPECT_EQ(failure_text([&] { emu_write_bytes(*session, 0x20000000, std::vector<std::uint8_t>{1}); }),
            "unicorn: WRITE_UNMAPPED");
}

TEST_F(EmuMemory, SixteenBitValuesAreLittleEndian) {
  const std::uint32_t block = emu_heap_alloc(*session, std::vector<std::uint8_t>{0x34, 0x12, 0xFF, 0xFF, 0x01, 0x00});
  EXPECT_EQ(emu_read_u16s(*session, block, 3), (std::vector<std::uint16_t>{0x1234, 0xFFFF, 0x0001}));
}

TEST_F(EmuMemory, ArgumentWordsOfTheImportInProgress) {
  std::vector<std::uint32_t> args;
  session = emu_context_new(KORVEL_TEST_GUEST_DLL, nullptr, [&](EmuSession &s, std::uint32_t address) {
    if (s.stubs.count(address) && s.stubs.at(address) == "memset") {
      for (std::uint32_t k = 0; k < 3; ++k) args.push_back(emu_read_arg(s, k));
    }
    emu_import_handler("OEM code")(s, address);
  });
  const std::uint32_t block = emu_heap_alloc(*session, 8);
  call("guest_memset", {block, 0x41, 8});
  EXPECT_EQ(args, (std::vector<std::uint32_t>{block, 0x41, 8}));
  // Outside a call ESP may point anywhere: unreadable words count as 0.
  emu_write_reg(*session, UC_X86_REG_ESP, 0x20000000);
  EXPECT_EQ(emu_read_arg(*session, 0), 0u);
}

TEST_F(EmuMemory, RangeMappedCoversAdjacentRegions) {
  EXPECT_TRUE(emu_range_mapped(*session, kHeapBase, kHeapSize));
  EXPECT_FALSE(emu_range_mapped(*session, kHeapBase, kHeapSize + 1));
  EXPECT_TRUE(emu_range_mapped(*session, kStubBase, 16));
  EXPECT_FALSE(emu_range_mapped(*session, 0x20000000, 1));
  EXPECT_TRUE(emu_range_mapped(*session, 0x20000000, 0));
}

// A text runs on into an adjacent region and ends where guest memory ends
// or at the limit.
TEST_F(EmuMemory, TextsRunAcrossRegionsAndEndWithMemory) {
  emu_map_region(*session, 0x0e000000, 0x1000);
  emu_map_data_region(*session, 0x0e001000, 0x1000);
  emu_write_bytes(*session, 0x0e000ffd, std::vector<std::uint8_t>{'a', 'b', 'c', 'd', 'e', 'f', 0, 'g'});
  EXPECT_EQ(emu_read_text(*session, 0x0e000ffd), "abcdef");
  EXPECT_EQ(emu_read_text(*session, 0x0e000ffd, 4), "abcd");
  EXPECT_EQ(emu_read_text(*session, 0x0e001003), "");
  emu_write_bytes(*session, 0x0e001ffe, std::vector<std::uint8_t>{'x', 'y'});
  EXPECT_EQ(emu_read_text(*session, 0x0e001ffe), "xy");
  emu_write_bytes(*session, 0x6ffffffd, std::vector<std::uint8_t>{'u', 'v', 'w'});
  EXPECT_EQ(emu_read_text(*session, 0x6ffffffd), "uvw");
  EXPECT_EQ(emu_read_text(*session, 0x20000000), "");
  // Words and bytes read across the two regions as one.
  EXPECT_EQ(emu_read_u32(*session, 0x0e000ffe), 0x65646362u);
  EXPECT_EQ(emu_read_bytes(*session, 0x0e000fff, 3), (std::vector<std::uint8_t>{'c', 'd', 'e'}));
}

TEST_F(EmuMemory, X87RegistersRoundTripThroughTheEngine) {
  const double values[] = {0.0, -0.0, 1.5, -2.25e-310, std::numeric_limits<double>::max(), INFINITY, -INFINITY};
  const std::uint32_t out = emu_heap_alloc(*session, 8);
  for (double v : values) {
    SCOPED_TRACE(v);
    emu_write_st(*session, 0, v);
    EXPECT_EQ(testing::bits_of(emu_read_st0(*session)), testing::bits_of(v));
    // The guest sees the same value in ST(0).
    call("guest_store_st0", {out});
    EXPECT_EQ(testing::bits_of(emu_read_f64(*session, out)), testing::bits_of(v));
    // And what the guest leaves in ST(0) reads back exactly.
    call("guest_identity", {put_double(v)});
    EXPECT_EQ(testing::bits_of(emu_read_st0(*session)), testing::bits_of(v));
  }
  emu_write_st(*session, 0, std::numeric_limits<double>::quiet_NaN());
  call("guest_store_st0", {out});
  EXPECT_TRUE(std::isnan(emu_read_f64(*session, out)));
  EXPECT_TRUE(std::isnan(emu_read_st0(*session)));
}

// ---- thread block ----

using EmuThreadBlock = GuestSession;

TEST_F(EmuThreadBlock, FsReadsTheExceptionChainEndAndTheBlockItself) {
  const std::uint32_t teb = emu_install_teb(*session);
  EXPECT_EQ(teb, kHeapBase);  // the first heap block
  const std::uint32_t out = emu_heap_alloc(*session, 8);
  call("guest_fs_words", {out});
  EXPECT_EQ(emu_read_u32(*session, out), 0xFFFFFFFFu);
  EXPECT_EQ(emu_read_u32(*session, out + 4), teb);
  // Ordinary code keeps working with the new selectors.
  EXPECT_EQ(call("guest_add", {20, 22}), 42u);
  EXPECT_EQ(emu_read_reg(*session, UC_X86_REG_FS), 0x23u);
  EXPECT_EQ(emu_read_reg(*session, UC_X86_REG_SS), 0x18u);
}

TEST_F(EmuThreadBlock, TheGdtHoldsTheFiveDescriptors) {
  const std::uint32_t teb = emu_install_teb(*session);
  const std::uint32_t gdt = teb + 4096;
  std::vector<std::uint64_t> entries;
  for (std::uint32_t i = 0; i < 5; ++i)
    entries.push_back(emu_read_u32(*session, gdt + 8 * i) |
                      std::uint64_t{emu_read_u32(*session, gdt + 8 * i + 4)} << 32);
  const std::uint64_t teb_descriptor = 0x00CFF3000000FFFFull | (std::uint64_t{teb} & 0xFFFFFF) << 16 |
                                       (std::uint64_t{teb} >> 24) << 56;
  EXPECT_EQ(entries, (std::vector<std::uint64_t>{0, 0x00CFFB000000FFFFull, 0x00CFF3000000FFFFull,
                                                 0x00CF93000000FFFFull, teb_descriptor}));
  EXPECT_EQ(emu_read_bytes(*session, gdt + 40, 216), std::vector<std::uint8_t>(216, 0));
}

TEST_F(EmuThreadBlock, FailsWithTheHeapMessageWhenTheHeapIsExhausted) {
  EXPECT_THROW(emu_heap_alloc(*session, 0xFFFFFFFF), Failure);
  EXPECT_EQ(failure_text([&] { emu_install_teb(*session); }), "emulated heap exhausted");
}

// ---- unicorn codes ----

TEST(UnicornCodeName, SpellsTheEnumerationWithoutItsPrefix) {
  EXPECT_EQ(unicorn_code_name(0), "OK");
  EXPECT_EQ(unicorn_code_name(UC_ERR_READ_UNMAPPED), "READ_UNMAPPED");
  EXPECT_EQ(unicorn_code_name(UC_ERR_MAP), "MAP");
  EXPECT_EQ(unicorn_code_name(UC_ERR_EXCEPTION), "EXCEPTION");
  EXPECT_EQ(unicorn_code_name(22), "OVERFLOW");
  EXPECT_EQ(unicorn_code_name(23), "23");
  EXPECT_EQ(failure_text([] { unicorn_check(UC_ERR_FETCH_PROT); }), "unicorn: FETCH_PROT");
}

}  // namespace
}  // namespace korvel
