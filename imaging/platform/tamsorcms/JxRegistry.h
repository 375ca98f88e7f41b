// The library's objects behind their 32-bit handles: contexts, loaded
// profiles and transforms, in one process-wide registry. Handles count up
// from 1 across all three kinds and are never 0, so a handle of one kind
// is never taken for another. Objects are shared: a transform freed while
// another thread evaluates it lives until that evaluation ends.
#pragma once

#include <lcms2.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "TamsorCms.h"

// How transforms are made. Without lcms2's one-pixel cache several
// threads may evaluate one transform at once.
constexpr cmsUInt32Number kJxTransformFlags = cmsFLAGS_NOCACHE;
// Device links besides: lcms2's own optimisation resamples a link's curves
// into its grid, which puts steep curves (the sRGB encoding near black)
// off by several 8-bit codes; kept as curves before and after the grid
// they stay within one. (Profiles paired with the working space keep
// lcms2's optimisation, which is exact enough there and twice as fast.)
// A link also says itself where white goes: lcms2's white fix-up would
// bend the top grid cell of a link that maps white below white (the
// camera de-render to log exposure) to force white onto white.
constexpr cmsUInt32Number kJxLinkFlags = kJxTransformFlags | cmsFLAGS_CLUT_PRE_LINEARIZATION |
                                         cmsFLAGS_CLUT_POST_LINEARIZATION | cmsFLAGS_NOWHITEONWHITEFIXUP;

// A library context: what JxInitialize hands out. All lcms2 work runs in
// lcms2's own global context, so ending a context never invalidates
// profiles or transforms that outlive it.
struct JxContext {
  std::int32_t threads = 0;
};

struct JxProfile {
  explicit JxProfile(cmsHPROFILE profile) : profile(profile) {}
  JxProfile(const JxProfile &) = delete;
  JxProfile &operator=(const JxProfile &) = delete;
  ~JxProfile() { cmsCloseProfile(profile); }

  cmsHPROFILE profile;
  // lcms2 profiles are not safe for concurrent reads while tags load.
  std::mutex lock;
};

// One lcms2 transform, or a chain of transforms run one after the other
// (what JxCombineXforms makes). Either way its samples are 16-bit,
// channels interleaved.
struct JxXform {
  JxXform(cmsHTRANSFORM transform, const JxXformDesc &desc, std::int32_t style)
      : transform(transform), desc(desc), style(style) {}
  JxXform(std::vector<std::shared_ptr<JxXform>> steps, const JxXformDesc &desc)
      : steps(std::move(steps)), desc(desc), style(this->steps.front()->style) {}
  JxXform(const JxXform &) = delete;
  JxXform &operator=(const JxXform &) = delete;
  ~JxXform() {
    if (transform != nullptr) cmsDeleteTransform(transform);
  }

  // The two rows a chain passes its pixels through between steps. A caller
  // that runs row after row keeps one, so that no row allocates them; one
  // per thread, since several threads may run one transform at once.
  struct Scratch {
    std::vector<cmsUInt16Number> rows[2];
  };

  // `pixels` pixels from `in` to `out`; a chain passes them through
  // buffers of its own, or through `scratch`.
  void run(const cmsUInt16Number *in, cmsUInt16Number *out, cmsUInt32Number pixels) const;
  void run(const cmsUInt16Number *in, cmsUInt16Number *out, cmsUInt32Number pixels, Scratch &scratch) const;

  cmsHTRANSFORM transform = nullptr;
  std::vector<std::shared_ptr<JxXform>> steps;
  JxXformDesc desc;
  std::int32_t style;
  // What a chain runs in this transform's place when it follows another
  // step (null: the transform itself). A transform out of the connection
  // space takes there what the step before hands on, the working space.
  std::shared_ptr<JxXform> afterAStep;
};

class JxRegistry {
 public:
  static JxRegistry &instance();

  // 0 when the handles ran out.
  template <class T>
  JxHandle add(std::shared_ptr<T> item) {
    std::lock_guard<std::mutex> guard(lock);
    for (std::uint32_t tries = 0; tries < 0xFFFFFFFFu; ++tries) {
      const JxHandle handle = ++next == 0 ? ++next : next;
      if (taken(handle)) continue;
      table<T>()[handle] = std::move(item);
      return handle;
    }
    return 0;
  }

  // Null for an unknown handle.
  template <class T>
  std::shared_ptr<T> find(JxHandle handle) {
    std::lock_guard<std::mutex> guard(lock);
    auto &items = table<T>();
    const auto found = items.find(handle);
    return found == items.end() ? nullptr : found->second;
  }

  // Takes the object out; null for an unknown handle.
  template <class T>
  std::shared_ptr<T> take(JxHandle handle) {
    std::lock_guard<std::mutex> guard(lock);
    auto &items = table<T>();
    const auto found = items.find(handle);
    if (found == items.end()) return nullptr;
    std::shared_ptr<T> item = std::move(found->second);
    items.erase(found);
    return item;
  }

 private:
  JxRegistry() = default;
  bool taken(JxHandle handle) const {
    return contexts.count(handle) != 0 || profiles.count(handle) != 0 || xforms.count(handle) != 0;
  }
  template <class T>
  std::map<JxHandle, std::shared_ptr<T>> &table();

  std::mutex lock;
  JxHandle next = 0;
  std::map<JxHandle, std::shared_ptr<JxContext>> contexts;
  std::map<JxHandle, std::shared_ptr<JxProfile>> profiles;
  std::map<JxHandle, std::shared_ptr<JxXform>> xforms;
};

template <>
inline std::map<JxHandle, std::shared_ptr<JxContext>> &JxRegistry::table<JxContext>() {
  return contexts;
}
template <>
inline std::map<JxHandle, std::shared_ptr<JxProfile>> &JxRegistry::table<JxProfile>() {
  return profiles;
}
template <>
inline std::map<JxHandle, std::shared_ptr<JxXform>> &JxRegistry::table<JxXform>() {
  return xforms;
}
