#include "export.h"

#include <fcntl.h>

#include <algorithm>
#include <ranges>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "c_strings.h"
#include "descriptor.h"
#include "edit_request.h"
#include "failure.h"
#include "file_calls.h"
#include "folder_now.h"
#include "frame_cutting.h"
#include "frame_placement.h"
#include "pixel_maps.h"
#include "json_reader.h"
#include "ombrel_stage.h"
#include "open_state.h"
#include "output.h"
#include "processor_count.h"
#include "stale_parts.h"
#include "sync_folder.h"
#include "velmar.h"
#include "work_folder.h"
#include "write_behind.h"
#include "written_part.h"
#include "written_frames.h"

namespace korvel {
namespace fs = std::filesystem;

ExportFormat export_format_of(std::string_view text) {
  if (text == "tiff") return ExportFormat::tiff;
  if (text == "jpeg") return ExportFormat::jpeg;
  throw Failure("unknown format: " + std::string(text));
}

namespace {

// The names of the formats, which the shared naming rule takes.
std::string_view export_format_name(ExportFormat format) { return format == ExportFormat::tiff ? "tiff" : "jpeg"; }

}  // namespace

std::string_view export_folder_name(ExportFormat format) { return export_folder_name(export_format_name(format)); }

std::string_view export_extension(ExportFormat format) { return export_extension(export_format_name(format)); }

std::string export_stem(const fs::path &scan_path, std::size_t position) {
  return utf8_lossy(export_stem_of(scan_path.filename().native(), position));
}

std::uint64_t export_worker_limit(std::optional<std::uint64_t> threads, std::optional<std::uint64_t> memory,
                                  std::uint64_t largest_frame, std::uint64_t processors) {
  if (threads) return *threads;
  if (!memory || *memory == 0) return 2;
  const std::uint64_t per_worker = std::max<std::uint64_t>(largest_frame, 1);
  // per_worker × 45 could overflow for absurd frame sizes; such a frame gets
  // one worker.
  std::uint64_t limit = 0;
  if (per_worker <= UINT64_MAX / kExportBytesPerPixel) limit = (*memory / 4) / (per_worker * kExportBytesPerPixel);
  limit = std::min(limit, processors == 0 ? 2 : processors);
  limit = std::max<std::uint64_t>(limit, 1);
  return std::min(limit, kExportMaxWorkers);
}

namespace {

// Whether `folder` is named inside `roll_folder` (by their names alone).
bool named_inside(const fs::path &roll_folder, const fs::path &folder) {
  if (roll_folder.empty()) return false;
  std::error_code ec;
  const fs::path named = fs::absolute(folder, ec).lexically_normal();
  const fs::path relative = named.lexically_relative(fs::absolute(roll_folder, ec).lexically_normal());
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

void refuse_link_out_of_roll_folder(const fs::path &roll_folder, const fs::path &folder) {
  if (named_inside(roll_folder, folder) && !folder_holds(roll_folder, folder))
    throw Failure(utf8_lossy(folder.native()) + ": a symbolic link leads out of the roll folder");
}

void refuse_roll_folder_gone(const fs::path &roll_folder, const fs::path &folder) {
  std::error_code ec;
  if (named_inside(roll_folder, folder) && !fs::is_directory(roll_folder, ec))
    throw Failure(utf8_lossy(roll_folder.native()) + ": the roll's folder is gone: the export makes no folder "
                  "in its place");
}

std::vector<float> read_column_noise(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kPreamble = 10;
  auto bad = [](const std::string &what) -> Failure { return Failure(".npy header: " + what); };
  if (bytes.size() < kPreamble || std::memcmp(bytes.data(), "\x93NUMPY", 6) != 0) throw bad("not a .npy file");
  if (bytes[6] != 1 || bytes[7] != 0) throw bad("unsupported version");
  const std::size_t length = bytes[8] | bytes[9] << 8;
  if (bytes.size() < kPreamble + length) throw bad("truncated header");
  const std::string_view dict(reinterpret_cast<const char *>(bytes.data()) + kPreamble, length);
  auto value_of = [&](std::string_view key) {
    const std::size_t at = dict.find(key);
    if (at == std::string_view::npos) throw bad("no " + std::string(key));
    return dict.substr(at + key.size());
  };
  if (!value_of("'descr': ").starts_with("'<f4'")) throw bad("samples are not little-endian 32-bit floats");
  if (!value_of("'fortran_order': ").starts_with("False")) throw bad("samples are not in C order");
  const std::string_view shape = value_of("'shape': ");
  std::uint64_t count = 0;
  std::size_t i = 1;
  if (shape.empty() || shape[0] != '(') throw bad("bad shape");
  const std::size_t digits_start = i;
  while (i < shape.size() && shape[i] >= '0' && shape[i] <= '9') {
    if (count > (UINT64_MAX - 9) / 10) throw bad("bad shape");
    count = count * 10 + static_cast<std::uint64_t>(shape[i++] - '0');
  }
  if (i == digits_start || !shape.substr(i).starts_with(",)")) throw bad("the noise array must have one axis");
  const std::size_t data = kPreamble + length;
  if ((bytes.size() - data) / 4 < count) throw Failure(".npy samples are cut short");
  std::vector<float> noise(count);
  for (std::uint64_t k = 0; k < count; ++k) {
    const std::uint8_t *p = bytes.data() + data + 4 * k;
    const std::uint32_t word = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                               static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    std::memcpy(&noise[k], &word, sizeof word);
  }
  return noise;
}

std::optional<ExportInfrared> map_export_infrared(const fs::path &work_dir, std::size_t rows, std::size_t columns) {
  const fs::path ribbon_path = work_dir / "ir_ribbon.npy";
  std::error_code ec;
  if (!fs::is_regular_file(ribbon_path, ec)) return std::nullopt;
  const std::string where = utf8_lossy(ribbon_path.native());

  ExportInfrared infrared;
  auto file = map_file(ribbon_path);
  try {
    infrared.ribbon = read_ir_ribbon(file->bytes());
  } catch (const Failure &failure) {
    throw Failure(where + ": " + failure.what());
  }
  infrared.owner = file;
  if (infrared.ribbon.rows != rows || infrared.ribbon.columns != columns) {
    throw Failure(where + ": " + std::to_string(infrared.ribbon.rows) + " × " +
                  std::to_string(infrared.ribbon.columns) + " samples for a ribbon of " + std::to_string(rows) +
                  " × " + std::to_string(columns));
  }

  const fs::path noise_path = work_dir / "ir_noise.npy";
  if (!fs::is_regular_file(noise_path, ec)) {
    infrared.column_noise.assign(columns, 1.0f);
    return infrared;
  }
  const std::string noise_where = utf8_lossy(noise_path.native());
  auto noise_file = map_file(noise_path);
  try {
    infrared.column_noise = read_column_noise(noise_file->bytes());
  } catch (const Failure &failure) {
    throw Failure(noise_where + ": " + failure.what());
  }
  if (infrared.column_noise.size() != columns) {
    throw Failure(noise_where + ": " + std::to_string(infrared.column_noise.size()) + " noise values for " +
                  std::to_string(columns) + " columns");
  }
  return infrared;
}

std::int32_t export_dust_resolution(std::uint64_t ribbon_width) {
  return static_cast<std::int32_t>(std::rint(static_cast<double>(ribbon_width) / 0.9448818897637796));
}

namespace {

// "<stem>.<tif or jpg>".
std::string export_file_name(const std::string &stem, ExportFormat format) {
  return stem + "." + std::string(export_extension(format));
}

// Everything the workers of one export share; read-only except the counter.
struct ExportContext {
  const RollSettings &settings;
  const ExportPlan &plan;
  std::shared_ptr<CutRoll> roll;  // the render context of this export
  std::vector<FrameBox> boxes;    // one per chosen frame
  std::optional<ExportInfrared> infrared;
  std::int32_t dust_resolution = 0;
  bool oem_dust = false;
  std::string step_suffix;  // " (removing dust)" while removing dust
  Progress progress;
  // The formats' folders, in the plan's order of formats, held from the
  // export's start: a folder moved meanwhile still gets every picture.
  std::vector<int> folders;
  std::atomic<std::size_t> done{0};
  WrittenFrames written{plan.record, [](int fd) { return file_calls().fdatasync(fd); }};
  TiffWrites tiff_writes = TiffWrites::cached;
};

// The export's own render context: the roll analysed over the chosen frames
// (balances indexed by position), without previews. When the chosen frames
// are the placed roll's frames in order, the placement's analysis is that
// analysis already and is taken instead of running the engine again.
std::shared_ptr<CutRoll> export_render_context(const RollSettings &settings, const ExportPlan &plan,
                                               RibbonView ribbon, std::vector<FrameBox> &boxes,
                                               const Progress &progress) {
  const RollInput &input = plan.input;
  const auto strip_length = static_cast<std::int64_t>(ribbon.rows);
  auto roll = std::make_shared<CutRoll>();
  roll->input = input;
  roll->resources_dir = settings.resources_dir;
  roll->profiles_dir = settings.resources_dir / "profiles";
  roll->windows = roll_windows(input.frame_centres, input.frame_widths, input.window_width, strip_length);
  roll->ribbon_width = ribbon.columns;
  roll->ribbon_length = ribbon.rows;
  boxes = frame_boxes(ribbon, roll->windows);
  std::vector<FrameBox> prescans;
  if (input.prescan_centres) {
    prescans = frame_boxes(ribbon, roll_windows(*input.prescan_centres, std::nullopt, input.window_width, strip_length));
  }
  if (plan.analysed != nullptr) {
    reuse_engine_run(settings, *plan.analysed, *roll);
  } else {
    run_engine(settings, input, ribbon, boxes, prescans, progress, *roll);
  }
  roll->quarter_turns = quarter_turns_for(input.rotation);
  roll->black_level = plan.black_level;
  // The colour lock renders every frame with the cast the export fixed.
  roll->colour_lock.store(plan.colour_lock);
  return roll;
}

std::size_t count_changed(std::span<const std::uint8_t> mask) {
  return static_cast<std::size_t>(std::count_if(mask.begin(), mask.end(), [](std::uint8_t m) { return m != 0; }));
}

void log_dust_share(std::size_t frame_number, const char *who, std::size_t changed, std::size_t pixels) {
  const double share = pixels == 0 ? 0.0 : 100.0 * static_cast<double>(changed) / static_cast<double>(pixels);
  char percent[32];
  std::snprintf(percent, sizeof percent, "%.2f", share);
  // One write per line, so that lines of parallel frames do not mix.
  std::cerr << ("Velmar frame " + std::to_string(frame_number) + " (" + who + "): " + percent + "% rebuilt\n")
            << std::flush;
}

// The frame with its dust removed: by the emulated library when it is in
// use, by our own removal when it is not or when it fails.
Image16 remove_dust(const ExportContext &context, std::size_t position, ImageOf<const std::uint16_t> frame) {
  const FrameBox &box = context.boxes[position];
  const ExportInfrared &infrared = *context.infrared;
  ArrayView2<const std::uint16_t> ir = infrared.ribbon;
  ir.data += static_cast<std::ptrdiff_t>(box.window.start) * ir.row_stride;
  ir.rows = frame.rows;
  const std::size_t frame_number = context.plan.frames[position] + 1;
  const std::size_t pixels = frame.rows * frame.columns;

  if (context.oem_dust) {
    // Every engine of the library renders with the maker's colour engine
    // settings, which the library calls mode 1.
    constexpr std::int32_t kOmbrelMode = 1;
    try {
      OmbrelFrame cleaned = oem_ombrel_frame(context.settings.ombrel_dll, frame, ir, kOmbrelMode);
      log_dust_share(frame_number, "OEM", cleaned.changed_pixels, pixels);
      return contiguous_copy(cleaned.image.view());
    } catch (const Failure &failure) {
      std::cerr << ("WARNING: OEM dust removal failed on frame " + std::to_string(frame_number) + " (" +
                    failure.what() + "); using ours\n")
                << std::flush;
    }
  }
  VelmarResult cleaned = velmar_remove_defects(frame, ir, infrared.column_noise, context.dust_resolution);
  log_dust_share(frame_number, "ours", count_changed(cleaned.mask.samples), pixels);
  return cleaned.image;
}

// What puts a frame's written files in place (synced and renamed), notes it
// in the record and tells the progress; gives the paths written.
using FrameFinish = std::function<std::vector<std::string>()>;
// What writes a rendered frame's files, and gives their finishing; the
// rendered frame goes with it, the finishing holding none of it.
using FrameWrite = std::function<FrameFinish()>;

// Renders the frame at `position` of the chosen frames, and gives the writing
// of its files.
FrameWrite render_for_export(ExportContext &context, std::size_t position) {
  const ExportPlan &plan = context.plan;
  const Orientation orientation =
      plan.frame_orientations ? (*plan.frame_orientations)[position] : Orientation{};
  const std::optional<EditValues> edit = plan.frame_edits ? (*plan.frame_edits)[position] : std::nullopt;

  ImageOf<const std::uint16_t> source = context.boxes[position].view;
  populate_ribbon_rows(source);
  Image16 cleaned;
  if (context.infrared) {
    cleaned = remove_dust(context, position, source);
    source = const_view_of(cleaned);
  }
  auto let_go_of_source = [&] {
    cleaned = Image16();
    release_ribbon_rows(context.boxes[position].view);
  };
  // An upright frame renders straight from its rows; a turned one is copied
  // upright first, and its rows go before the render.
  const ImageOf<const std::uint16_t> turned = oriented_view(source, orientation, context.roll->quarter_turns);
  const bool upright = turned.is_compact();
  Image16 picture;
  if (!upright) {
    picture = contiguous_copy(turned);
    let_go_of_source();
  }
  auto rendered = std::make_shared<const RenderedFrame>(
      render_roll_frame(*context.roll, position, upright ? turned : const_view_of(picture), edit, nullptr, 1));
  picture = Image16();
  if (upright) let_go_of_source();

  return [&context, position, rendered]() -> FrameFinish {
    const ExportPlan &plan = context.plan;
    auto parts = std::make_shared<std::vector<WrittenPart>>();
    std::vector<std::string> written;
    for (std::size_t k = 0; k < plan.formats.size(); ++k) {
      const ExportFormat format = plan.formats[k];
      const int held = context.folders[k];
      const fs::path known = fs::path(plan.out) / export_folder_name(format);
      // Nothing is written into a folder no one would find: one linked
      // nowhere, or on a disk unmounted under it.
      const std::optional<fs::path> folder = folder_now(held, known);
      if (!folder) throw Failure(utf8_lossy(known.native()) + ": " + kExportFolderGone);
      const fs::path final = *folder / export_file_name(plan.stems[position], format);
      parts->push_back(write_part(held, final, [&](int fd) {
        if (format == ExportFormat::tiff) {
          write_tiff(fd, final, rendered->image, context.tiff_writes);
        } else {
          write_jpeg(fd, final, eight_bit_form(*rendered), kExportJpegQuality);
        }
      }));
      written.push_back(utf8_lossy(final.native()));
    }
    return [&context, position, parts, written] {
      for (WrittenPart &part : *parts) part.put_in_place();
      context.written.note(context.plan.frames[position]);
      const std::size_t n = context.plan.frames.size();
      const std::size_t d = context.done.fetch_add(1) + 1;
      report_progress(context.progress,
                      "Exported frame " + std::to_string(d) + "/" + std::to_string(n) + context.step_suffix,
                      static_cast<double>(d) / static_cast<double>(std::max<std::size_t>(n, 1)));
      return written;
    };
  };
}

// Renders every position on `workers` threads of this export, their files
// written by `writers` threads beside them while the next frames render (by
// the worker itself where there are none). A worker that wrote its own
// frame's files goes on to the next while threads of their own wait for the
// disk to take them: a worker waiting on the disk held up the render of the
// next frame, and the frame is let go of once written. The first failure
// stops the taking of further frames and is passed on.
ExportedFiles run_export_pool(std::size_t count, std::size_t workers, std::size_t writers,
                              const std::function<FrameWrite(std::size_t)> &render) {
  ExportedFiles results(count);
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex failure_lock;
  std::exception_ptr failure;
  WriteBehind writing(writers);
  WriteBehind finishing(writers == 0 ? workers : 0);
  auto work = [&] {
    while (!failed.load() && !writing.failed() && !finishing.failed()) {
      const std::size_t position = next.fetch_add(1);
      if (position >= count) return;
      try {
        FrameWrite write = render(position);
        if (writers == 0) {
          FrameFinish finish = write();
          write = nullptr;
          finishing.hand_over([&results, position, finish = std::move(finish)] { results[position] = finish(); });
        } else {
          writing.hand_over([&results, position, write = std::move(write)] { results[position] = write()(); });
        }
      } catch (...) {
        std::lock_guard guard(failure_lock);
        if (!failure) failure = std::current_exception();
        failed.store(true);
      }
    }
  };
  {
    std::vector<std::jthread> threads;
    threads.reserve(workers);
    for (std::size_t i = 0; i < workers; ++i) threads.emplace_back(work);
  }
  for (WriteBehind *behind : {&writing, &finishing}) {
    try {
      behind->finish();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
  return results;
}

}  // namespace

ExportedFiles export_frames(const RollSettings &settings, const ExportPlan &plan, const Progress &progress) {
  KORVEL_CHECK(plan.frames.size() == plan.input.frame_centres.size() && plan.stems.size() == plan.frames.size());
  const MappedRibbon ribbon = plan.ribbon ? *plan.ribbon : map_ribbon(plan.input.ribbon_path);

  ExportContext context{settings, plan, nullptr, {}, std::nullopt, 0, false, "", progress, {}};
  std::vector<Descriptor> folders;
  for (ExportFormat format : plan.formats) {
    const fs::path folder = fs::path(plan.out) / export_folder_name(format);
    folders.emplace_back(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folders.back().fd < 0) throw Failure(utf8_lossy(folder.native()) + ": " + std::strerror(errno));
    context.folders.push_back(folders.back().fd);
  }
  // Where the folder of format k is now.
  auto folder_of = [&](std::size_t k) {
    const fs::path known = fs::path(plan.out) / export_folder_name(plan.formats[k]);
    return folder_now(context.folders[k], known).value_or(known);
  };
  context.roll = export_render_context(settings, plan, ribbon.view, context.boxes, progress);
  if (plan.input.has_infrared) {
    context.infrared = map_export_infrared(settings.work_dir, ribbon.view.rows, ribbon.view.columns);
    if (context.infrared) {
      context.step_suffix = " (removing dust)";
      context.dust_resolution = export_dust_resolution(ribbon.view.columns);
      context.oem_dust = ombrel_available(settings);
    }
  }

  // What a stopped export of these same pictures left; parts of other
  // pictures may be another export's, still at work.
  for (std::size_t k = 0; k < plan.formats.size(); ++k) {
    std::vector<std::string> names;
    for (const std::string &stem : plan.stems) names.push_back(export_file_name(stem, plan.formats[k]));
    remove_stale_parts(context.folders[k], names);
  }

  const std::size_t n = plan.frames.size();
  // The processors the process may run on: a user who starts us on two of a
  // machine's cores gets workers for two, each holding a frame.
  const std::uint64_t processors = std::max<std::uint64_t>(processor_count(), 1);
  const std::uint64_t workers =
      std::max<std::uint64_t>(1, std::min<std::uint64_t>({n, processors, export_workers(settings, context.infrared.has_value())}));
  // On few processors the renders wait for the processors: a writer beside
  // the workers writes each frame while they render the next ones, and the TIFFs
  // go past the page cache, whose page for every 4 KiB costs the kernel
  // processor time the renders want. From four up the disk is the
  // bottleneck: each worker writes its own frame through the cache, which the
  // disk takes, written back in large requests many at a time, nearly twice
  // as fast as direct writes of ours.
  const bool few_processors = processors < 4;
  if (few_processors) context.tiff_writes = TiffWrites::past_cache;
  report_progress(progress, "Exporting " + std::to_string(n) + " frames" + context.step_suffix, 0.0);
  ExportedFiles files;
  std::exception_ptr failure;
  try {
    // On one processor the worker writes its own frames: a writer beside it
    // would hold a finished frame in memory while the next renders, a fifth
    // more memory for the little that is left to overlap there.
    const std::size_t writers = few_processors && workers > 1 ? 1 : 0;
    files = run_export_pool(n, workers, writers,
                            [&](std::size_t position) { return render_for_export(context, position); });
  } catch (...) {
    failure = std::current_exception();
  }
  // The renames reach the disk with their folders, synced once for all the
  // files, and also after a failed export: the files it wrote stay.
  // The files are named where their folders are at the export's end.
  std::vector<fs::path> where;
  for (std::size_t k = 0; k < plan.formats.size(); ++k) where.push_back(folder_of(k));
  for (std::size_t k = 0; k < plan.formats.size(); ++k) {
    try {
      sync_folder(context.folders[k], where[k]);
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
  for (std::vector<std::string> &frame_files : files)
    for (std::size_t k = 0; k < frame_files.size(); ++k)
      frame_files[k] = utf8_lossy((where[k] / fs::path(frame_files[k]).filename()).native());
  report_progress(progress, "Done", 1.0);
  return files;
}

Json export_roll(const char *request_json, const Progress &progress) {
  const Json request = parse_json(c_string_arg(request_json));
  const std::string out = read_export_folder(request);
  RollSnapshot snapshot = snapshot_open_roll();

  std::vector<fs::path> scan_paths;
  scan_paths.reserve(snapshot.scans.size());
  for (const Scan &scan : snapshot.scans) scan_paths.push_back(scan.path);
  const ExportRequest chosen = read_export_request(request, scan_paths.size());

  ExportPlan plan;
  plan.frames = chosen.frames;
  plan.out = out;
  plan.record = chosen.record;
  plan.input = make_roll_input(snapshot, plan.frames, snapshot.frames.engine);
  fs::path roll_folder;
  {
    std::lock_guard guard(roll_lock());
    const auto &roll = open_roll_record();
    if (roll) roll_folder = roll->folder;
    if (roll && roll->colour_lock && snapshot.frames.cut_roll) {
      plan.input.fixed_cast = snapshot.frames.cut_roll->average_cast;
      plan.input.fixed_cast_level = snapshot.frames.cut_roll->average_cast_level;
      plan.colour_lock = true;
    }
  }

  std::vector<std::optional<EditValues>> edits;
  std::vector<Orientation> orientations;
  for (const ParsedEdit &parsed : chosen.edits) {
    edits.push_back(parsed.edit);
    orientations.push_back(parsed.orientation);
  }
  if (std::any_of(edits.begin(), edits.end(), [](const auto &e) { return e.has_value(); }))
    plan.frame_edits = std::move(edits);
  if (std::any_of(orientations.begin(), orientations.end(), [](const Orientation &o) { return !o.is_identity(); }))
    plan.frame_orientations = std::move(orientations);

  if (snapshot.frames.cut_roll) clear_render_caches(*snapshot.frames.cut_roll);

  // The worker limit goes into the driver's copy of the settings.
  RollSettings settings = snapshot.settings;
  std::uint64_t largest = 0;
  for (std::size_t frame : plan.frames) {
    const std::uint64_t along = frame < snapshot.frames.frame_widths.size() ? snapshot.frames.frame_widths[frame] : 0;
    const std::uint64_t across = snapshot.frames.cut ? snapshot.frames.cut->ribbon_width : 0;
    largest = std::max(largest, along * across);
  }
  settings.export_threads = export_worker_limit(snapshot.settings.export_threads, memory_size(), largest,
                                                processor_count());

  for (const std::string &name : chosen.formats) {
    const ExportFormat format = export_format_of(name);
    const fs::path folder = fs::path(out) / export_folder_name(format);
    refuse_roll_folder_gone(roll_folder, folder);
    refuse_link_out_of_roll_folder(roll_folder, folder);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw Failure(utf8_lossy(folder.native()) + ": " + ec.message());
    plan.formats.push_back(format);
  }
  // The export folder as it is moved meanwhile, for the reply.
  const Descriptor out_folder(::open(out.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));

  std::vector<std::string> stems;
  for (std::size_t position = 0; position < plan.frames.size(); ++position)
    stems.push_back(export_stem(scan_paths[plan.frames[position]], position));
  plan.stems = distinct_export_stems(std::move(stems));

  // Every placed frame in order, with the placement's engine: the placed
  // roll's analysis is this export's.
  if (const CutRoll *placed = snapshot.frames.cut_roll.get();
      placed != nullptr && placed->input.engine == plan.input.engine &&
      std::ranges::equal(plan.frames, std::views::iota(std::size_t{0}, placed->windows.size())))
    plan.analysed = snapshot.frames.cut_roll;
  if (snapshot.frames.cut_roll) plan.black_level = snapshot.frames.cut_roll->black_level;

  // This export reads the ribbon its placement was cut into, even when a
  // later cut has put another file at the work folder's path meanwhile.
  if (snapshot.frames.cut && snapshot.frames.cut->ribbon_file) plan.ribbon = map_cut_ribbon(*snapshot.frames.cut);

  const ExportedFiles written = export_frames(settings, plan, progress);
  Json files = Json::array();
  std::size_t count = 0;
  for (const auto &frame_files : written) {
    for (const std::string &path : frame_files) files.push_back(path);
    count += frame_files.size();
  }
  report_progress(progress, "Done", 1.0);
  const std::string folder = out_folder.fd < 0 ? out : utf8_lossy(folder_now(out_folder.fd, out).value_or(out).native());
  return ok_reply({{"count", count / plan.formats.size()}, {"files", std::move(files)}, {"folder", folder}});
}

}  // namespace korvel
