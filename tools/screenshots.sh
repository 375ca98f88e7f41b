#!/usr/bin/env bash
# Pictures of Korvel Invert's four steps on a mixed synthetic roll (real
# photographs behind the standard patches, tools/synthetic/photo_scenes.h,
# among scenes of the scene set, tools/synthetic/scene_set.h) with the
# build's own resource folder, so the colour engine renders them as it does
# for a user; one PNG per step, so that anyone can look at what the user sees.
#
#   tools/screenshots.sh [OUTPUT_FOLDER]        (default: build/screenshots)
#
# Builds nothing: run `make build` first (or set BUILD_DIR to another build
# folder that has the native library, its resource folder and the interface
# suites) and scripts/setup for the photographs. The roll is written with
# korvel-make-roll; KORVEL_SCREENSHOT_ROLL=FOLDER pictures another roll.
# The walk is the interface suite's picture case: it drives the real widgets
# against the real native library (open the roll, cut, adjust, export) and
# grabs the window at each step. Qt draws the widgets
# itself, so the pictures are what a window on screen shows; the suite runs on
# Qt's offscreen platform and needs no display.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build/release}"
out="${1:-$root/build/screenshots}"

suite="$build/app/tests/app_ui_real_native_tests"
native="$build/native/libkorvel_invert.so"
make_roll="$build/tools/korvel-make-roll"
for needed in "$suite" "$native" "$build/assets/korvel/oem/KorvelIMAu.dll" "$make_roll"; do
  if [[ ! -e "$needed" ]]; then
    echo "screenshots: $needed is missing; run 'make build' first" >&2
    exit 1
  fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$out"

# A roll as a user's is: a portrait, a cup on a wooden table, a rocket at
# night, a garage a stop under, the neutral gradient and a meadow, skewed a
# little, on one stock seen by a camera.
roll="${KORVEL_SCREENSHOT_ROLL:-}"
if [[ -z $roll ]]; then
  roll="$work/roll"
  "$make_roll" "$roll" --scenes photo_portrait,photo_cup,photo_rocket_night,photo_garage@-1,neutral_gradient,photo_meadow \
    --film stock_a --size 900x600 --angles 0,0.5,-0.4,0.3,-0.2 >/dev/null
fi

KORVEL_SCREENSHOT_ROLL="$roll" KORVEL_SCREENSHOT_DIR="$out" "$suite" "--native-library=$native" --gtest_filter='RealShell.EveryStepCanBePictured' >"$work/log" 2>&1 || {
  cat "$work/log" >&2
  echo "screenshots: the walk through the steps failed" >&2
  exit 1
}

echo "screenshots written to $out:"
ls -1 "$out"/*.png
