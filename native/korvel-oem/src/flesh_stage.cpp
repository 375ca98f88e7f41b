#include "flesh_stage.h"

#include <cstring>
#include <string>

#include "failure.h"
#include "flesh_params.h"
#include "flesh_session.h"
#include "hex_text.h"
#include "ima_layout.h"

namespace korvel {
namespace fs = std::filesystem;

namespace flesh_stage {

constexpr const char *kAnalyzeExport = "OrvFleshCapabilityImplAnalyze";
constexpr std::uint32_t kExposureZero = 0;  // the 32-bit float 0.0
constexpr std::uint32_t kApplyOffsets = 1;
constexpr std::uint32_t kNoBeliefMap = 0;

// Makes the engine error's message method return at once with an empty
// text: the stage reports a failed frame by its error object and never
// reads the text, so the string stream that would build it is skipped. The
// hook belongs to the engine, which the
// session owns, so it never outlives the session.
struct MessageHook {
  std::uint32_t empty_text;
};

void on_message_method(uc_engine *engine, std::uint64_t, std::uint32_t, void *user) {
  const auto *hook = static_cast<const MessageHook *>(user);
  std::uint32_t esp = 0, back = 0;
  (void)uc_reg_read(engine, UC_X86_REG_ESP, &esp);
  if (uc_mem_read(engine, esp, &back, 4) != UC_ERR_OK) back = 0;
  std::uint32_t eax = hook->empty_text, next_esp = esp + 4;
  (void)uc_reg_write(engine, UC_X86_REG_EAX, &eax);
  (void)uc_reg_write(engine, UC_X86_REG_ESP, &next_esp);
  (void)uc_reg_write(engine, UC_X86_REG_EIP, &back);
}

class FleshStageData : public FleshSessionData {
 public:
  MessageHook message_hook{};
};

void add_message_hook(EmuSession &session, std::uint32_t method) {
  auto &data = session.data<FleshStageData>();
  data.message_hook.empty_text = emu_heap_alloc(session, 4);
  uc_hook hook = 0;
  unicorn_check(uc_hook_add(session.engine(), &hook, UC_HOOK_CODE, reinterpret_cast<void *>(&on_message_method),
                            &data.message_hook, std::uint64_t{method}, std::uint64_t{method}));
}

}  // namespace flesh_stage

void drop_stage_context(FleshContext *context) { delete context; }

FleshLibraryPoints flesh_library_points(EmuSession &session) {
  using namespace flesh_stage;
  const std::string library = session.library().string();
  FleshLibraryPoints points;
  points.analyze = emu_export_address(session, kAnalyzeExport);
  const ImaLayout layout = ImaLayout::read(session);
  points.message_method = layout.at("DroskError.getMessage");
  // The stage lays the object and the scene out by its own numbers.
  const std::uint32_t model = layout.at("OrvFleshCapabilityImpl.model");
  const bool fits = model + layout.at("FleshModel.params") == kFleshParamsOffset &&
                    model + layout.at("FleshModel.results") == kFleshResultOffset &&
                    layout.at("FleshParams.size") == kFleshResultOffset - kFleshParamsOffset &&
                    layout.at("OrvFleshCapabilityImpl.size") <= kFleshObjectSize &&
                    layout.at("OrvSceneImpl.size") <= kFleshSceneBodySize && layout.at("OrvScene.body") == 12 &&
                    layout.at("OrvObject.count") == 4;
  if (!fits) throw Failure(library + ": its flesh objects do not fit the flesh stage's layout");
  return points;
}

FleshStage oem_flesh_load(const fs::path &dll, const fs::path &flesh_dir, std::size_t largest_image) {
  return flesh_stage_load(dll, flesh_dir, largest_image, &flesh_library_points);
}

std::array<std::int16_t, 3> oem_flesh_analyze(FleshContext &context, const AnalysisImage &image,
                                              const PackedBalance &balance) {
  return flesh_stage_analyze(context, image.view(), balance).shift;
}

std::unique_ptr<EmuSession> flesh_library_session(const fs::path &dll, const FleshPointsOf &points_of,
                                                  FleshLibraryPoints &points) {
  using namespace flesh_stage;
  std::unique_ptr<EmuSession> session = ima_session_open(dll, std::make_unique<FleshStageData>());
  points = points_of(*session);
  add_message_hook(*session, points.message_method);
  return session;
}

FleshStage flesh_stage_load(const fs::path &dll, const fs::path &flesh_dir, std::uint64_t capacity,
                            const FleshPointsOf &points_of) {
  using namespace flesh_stage;
  const FleshParamsFile params = oem_flesh_params(flesh_dir);
  FleshStage stage(new FleshContext);
  stage->capacity = capacity;
  FleshLibraryPoints points;
  stage->session = flesh_library_session(dll, points_of, points);
  EmuSession &session = *stage->session;
  stage->analyze = points.analyze;

  stage->object = emu_heap_alloc(session, kFleshObjectSize);
  emu_write_bytes(session, stage->object + kFleshParamsOffset, params.block);
  oem_flesh_tables(session, params.values, flesh_dir, stage->object + kFleshParamsOffset);
  // The pixel buffer's size in full: a capacity beyond the heap fails here.
  const std::uint64_t pixel_bytes = capacity * 6;
  if (pixel_bytes > emu_layout::kHeapSize) throw Failure("emulated heap exhausted");
  stage->pixels = emu_heap_alloc(session, static_cast<std::uint32_t>(pixel_bytes));
  stage->picture = emu_heap_alloc(session, kFleshPictureSize);
  stage->offsets = emu_heap_alloc(session, 8);
  const std::uint32_t body = emu_heap_alloc(session, kFleshSceneBodySize);
  stage->scene = emu_heap_alloc(session, kFleshSceneSize);
  emu_write_u32(session, stage->scene + 4, kFleshSceneReferences);
  emu_write_u32(session, stage->scene + 12, body);
  stage->heap_mark = session.heap_top;
  return stage;
}

void flesh_stage_check_picture(const ImageOf<const std::uint16_t> &picture, std::uint64_t capacity) {
  const bool fits = picture.channels == 3 && picture.rows >= 8 && picture.columns >= 8 &&
                    picture.rows <= capacity && picture.columns <= capacity / picture.rows;
  if (!fits)
    throw Failure("flesh picture " + std::to_string(picture.columns) + "x" + std::to_string(picture.rows) + "x" +
                  std::to_string(picture.channels) + " out of range");
}

std::vector<std::uint8_t> flesh_stage_pixel_bytes(const ImageOf<const std::uint16_t> &picture) {
  std::vector<std::uint8_t> bytes(picture.rows * picture.columns * picture.channels * 2);
  const bool compact = picture.channel_stride == 1 &&
                       picture.column_stride == static_cast<std::ptrdiff_t>(picture.channels) &&
                       picture.row_stride == static_cast<std::ptrdiff_t>(picture.columns * picture.channels);
  if (compact) {
    if (!bytes.empty()) std::memcpy(bytes.data(), picture.data, bytes.size());  // the host is little-endian
    return bytes;
  }
  std::size_t k = 0;
  for (std::size_t y = 0; y < picture.rows; ++y)
    for (std::size_t x = 0; x < picture.columns; ++x)
      for (std::size_t c = 0; c < picture.channels; ++c) {
        const std::uint16_t v = picture.data[static_cast<std::ptrdiff_t>(y) * picture.row_stride +
                                             static_cast<std::ptrdiff_t>(x) * picture.column_stride +
                                             static_cast<std::ptrdiff_t>(c) * picture.channel_stride];
        bytes[k++] = static_cast<std::uint8_t>(v);
        bytes[k++] = static_cast<std::uint8_t>(v >> 8);
      }
  return bytes;
}

FleshResult flesh_stage_analyze(FleshContext &context, const ImageOf<const std::uint16_t> &picture,
                                const std::array<std::int16_t, 3> &offsets) {
  using namespace flesh_stage;
  flesh_stage_check_picture(picture, context.capacity);
  EmuSession &session = *context.session;
  session.heap_top = context.heap_mark;
  emu_write_bytes(session, context.pixels, flesh_stage_pixel_bytes(picture));
  std::vector<std::uint8_t> record(kFleshPictureSize, 0);
  const auto put = [&record](std::size_t offset, std::uint32_t value) {
    std::memcpy(record.data() + offset, &value, 4);  // the host is little-endian, as the guest
  };
  put(12, static_cast<std::uint32_t>(picture.columns));
  put(16, static_cast<std::uint32_t>(picture.rows));
  put(20, 3);
  put(32, context.pixels);
  emu_write_bytes(session, context.picture, record);
  std::vector<std::uint8_t> shifts(8, 0);
  for (std::size_t c = 0; c < 3; ++c) {
    shifts[2 * c] = static_cast<std::uint8_t>(offsets[c]);
    shifts[2 * c + 1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(offsets[c]) >> 8);
  }
  emu_write_bytes(session, context.offsets, std::span<const std::uint8_t>(shifts.data(), 6));
  emu_write_bytes(session, context.object + kFleshResultOffset, std::vector<std::uint8_t>(kFleshResultSize, 0));
  const std::uint32_t error_cell = emu_heap_alloc(session, 4);
  emu_write_reg(session, UC_X86_REG_ECX, context.object);
  emu_call(session, context.analyze,
           {error_cell, context.scene, context.picture, context.picture, context.offsets, kExposureZero, kApplyOffsets,
            kNoBeliefMap});
  if (const std::uint32_t error = emu_read_u32(session, error_cell); error != 0)
    throw Failure("flesh analysis returned error object " + hex_text(error));
  const std::vector<std::uint8_t> bytes = emu_read_bytes(session, context.object + kFleshResultOffset, 54);
  FleshResult result;
  std::memcpy(&result.mean, bytes.data(), 8);
  std::memcpy(&result.weight, bytes.data() + 8, 8);
  std::memcpy(&result.fraction, bytes.data() + 16, 8);
  for (std::size_t c = 0; c < 3; ++c)
    result.shift[c] = static_cast<std::int16_t>(bytes[48 + 2 * c] | bytes[49 + 2 * c] << 8);
  return result;
}

}  // namespace korvel
