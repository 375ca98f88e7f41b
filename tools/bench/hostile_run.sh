#!/usr/bin/env bash
# Opens every file of the given folders through a built library with
# korvel-hostile-open, each as the first raw of a roll of its own beside a
# good raw, in a process of its own with a time limit, and prints the table
# of what each gave (`name | reply | seconds | peak MB`).
#
#   tools/bench/hostile_run.sh [--timeout SECONDS] [--tolerance N] [--logs DIR]
#                              [--resources DIR] [--companion RAW] [--truth RAW]...
#                              LIBRARY_OR_BUILD_TREE FOLDER...
#
# LIBRARY_OR_BUILD_TREE is a libkorvel_invert.so or a build tree holding one
# (runner/ or native/). A library built with the sanitizers runs with their
# runtimes preloaded into the harness, which is not built with them, and with
# the settings the debug preset's tests run under; their reports are kept
# with each child's output under --logs.
#
# The good raw beside each file (--companion) is by default the first
# good_cfa_*.dng of the folders, and the truths a file's scan is compared
# with (--truth, repeated) every good_*.dng of the folders. The harness is
# this checkout's release build of korvel-hostile-open (built by the
# `benchmarks` target), or the program KORVEL_HOSTILE_OPEN names.
set -euo pipefail

usage() {
  sed -n '7,9p' "$0" | sed 's/^# //' >&2
  exit 2
}

here=$(cd "$(dirname "$0")" && pwd)
options=()
companion=
truths=()
while [[ $# -gt 0 && $1 == --* ]]; do
  [[ $# -ge 2 ]] || usage
  case $1 in
    --timeout | --tolerance | --logs | --resources) options+=("$1" "$2") ;;
    --companion) companion=$2 ;;
    --truth) truths+=("$2") ;;
    *) usage ;;
  esac
  shift 2
done
[[ $# -ge 2 ]] || usage
target=$1
shift
folders=("$@")

library=$target
if [[ -d $target ]]; then
  library=
  for candidate in "$target/runner/libkorvel_invert.so" "$target/native/libkorvel_invert.so"; do
    if [[ -f $candidate ]]; then
      library=$candidate
      break
    fi
  done
  [[ -n $library ]] || { echo "hostile_run.sh: no libkorvel_invert.so in $target/runner or $target/native" >&2; exit 1; }
fi
[[ -f $library ]] || { echo "hostile_run.sh: $library: no such library" >&2; exit 1; }

harness=${KORVEL_HOSTILE_OPEN:-$here/../../build/release/tools/bench/korvel-hostile-open}
[[ -x $harness ]] || {
  echo "hostile_run.sh: $harness: not built (cmake --build --preset release --target korvel-hostile-open)" >&2
  exit 1
}

if [[ -z $companion ]]; then
  for folder in "${folders[@]}"; do
    for raw in "$folder"/good_cfa_*.dng; do
      if [[ -f $raw ]]; then
        companion=$raw
        break 2
      fi
    done
  done
  [[ -n $companion ]] || { echo "hostile_run.sh: no good_cfa_*.dng in the folders: name one with --companion" >&2; exit 1; }
fi
if [[ ${#truths[@]} -eq 0 ]]; then
  for folder in "${folders[@]}"; do
    for raw in "$folder"/good_*.dng; do
      [[ -f $raw ]] && truths+=("$raw")
    done
  done
fi
for truth in "${truths[@]}"; do options+=(--truth "$truth"); done

# The resource folder the application would pass, where the tree has one
# (the open reads none of it).
resources=$(dirname "$(dirname "$library")")/assets/korvel
[[ -d $resources && ! " ${options[*]} " =~ " --resources " ]] && options+=(--resources "$resources")

# The sanitizers' runtime must be the first library of the process: the
# harness loads the library with dlopen, too late for it to come first.
runtimes=$(ldd "$library" | awk '$1 ~ /^lib(asan|ubsan)\.so/ { print $3 }' | sort | paste -sd ' ')
if [[ -n $runtimes ]]; then
  export LD_PRELOAD="$runtimes${LD_PRELOAD:+ $LD_PRELOAD}"
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  echo "# sanitizers: LD_PRELOAD=$LD_PRELOAD ASAN_OPTIONS=$ASAN_OPTIONS UBSAN_OPTIONS=$UBSAN_OPTIONS"
fi

exec "$harness" --library "$library" --companion "$companion" "${options[@]}" "${folders[@]}"
