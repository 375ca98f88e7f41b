#!/usr/bin/env bash
# Pictures of Korvel Invert's four steps on a synthetic roll, one PNG per step,
# so that anyone can look at what the user sees.
#
#   tools/screenshots.sh [OUTPUT_FOLDER]        (default: build/screenshots)
#
# Builds nothing: run `make build` first (or set BUILD_DIR to another build
# folder that has korvel-make-roll, the native library and the interface
# suites). The walk itself is the interface suite's picture case: it drives
# the real widgets against the real native library (open the roll, cut,
# adjust, export) and grabs the window at each step. Qt draws the widgets
# itself, so the pictures are what a window on screen shows; the suite runs on
# Qt's offscreen platform and needs no display.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build/release}"
out="${1:-$root/build/screenshots}"

make_roll="$build/tools/korvel-make-roll"
suite="$build/app/tests/app_ui_real_native_tests"
native="$build/native/libkorvel_invert.so"
for needed in "$make_roll" "$suite" "$native"; do
  if [[ ! -e "$needed" ]]; then
    echo "screenshots: $needed is missing; run 'make build' first" >&2
    exit 1
  fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$make_roll" "$work/roll" --count 4 --size 900x600 --angles 0,1.5,-1,0.5 >/dev/null
mkdir -p "$out"

KORVEL_SCREENSHOT_DIR="$out" KORVEL_SCREENSHOT_ROLL="$work/roll" \
  "$suite" "--native-library=$native" --gtest_filter='RealShell.EveryStepCanBePictured' >"$work/log" 2>&1 || {
  cat "$work/log" >&2
  echo "screenshots: the walk through the steps failed" >&2
  exit 1
}

echo "screenshots written to $out:"
ls -1 "$out"/*.png
