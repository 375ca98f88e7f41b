#!/usr/bin/env bash
# Contact sheets of a mixed roll of the synthetic scene set: the roll is cut
# and exported with each engine (stages on) and with the fallback, and the
# exported frames of each become one PNG, so that a person can look.
#
#   tools/positives/contact_sheets.sh [ROLL] [OUTPUT_FOLDER] [-- CHECK_OPTIONS...]
#
# ROLL is a roll of the set (tune_a, tune_b, tune_c, held_d, held_scenes,
# held_exposures, held_over, held_under, held_colours, held_strip; default
# tune_a), a photographic roll (photo_tune_a, photo_tune_c, photo_held_b,
# photo_held_d), or either's crosstalk form (tune_a_x, photo_held_b_x, ...);
# on a photographic roll each export is followed by its scene as it should
# look (the photograph as photographed, with the patches' own colours),
# OUTPUT_FOLDER defaults to
# build/contact-sheets. Writes <ROLL>-<road>.png per road and
# <ROLL>-figures.txt, the check's figures of the same exports. Options after
# -- go to korvel-positives-check (such as --size 2400x1600). Builds nothing:
# build korvel-positives-check and korvel-contact-sheet first (or set
# BUILD_DIR to another build folder).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${BUILD_DIR:-$root/build/release}"
roll="${1:-tune_a}"
out="${2:-$root/build/contact-sheets}"
shift $(( $# < 2 ? $# : 2 ))
[[ "${1:-}" == "--" ]] && shift
roads=(quorix3 quorix3premium quorix24 fallback)

check="$build/tools/positives/korvel-positives-check"
sheet="$build/tools/positives/korvel-contact-sheet"
for needed in "$check" "$sheet"; do
  if [[ ! -x "$needed" ]]; then
    echo "contact_sheets: $needed is missing; build it first" >&2
    exit 1
  fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

beside=()
[[ $roll == photo_* ]] && beside=(--beside-scene)

(IFS=,; "$check" --folder "$work" --rolls "$roll" --roads "${roads[*]}" --frames "$@") >"$out/$roll-figures.txt"
for road in "${roads[@]}"; do
  "$sheet" "$work/out/$roll/$road/TIFF" --truth "$work/rolls/$roll/truth.json" "${beside[@]}" \
    --title "$road, roll $roll (frame, scene, exposure in stops)" --out "$out/$roll-$road.png"
  echo "$out/$roll-$road.png"
done
echo "$out/$roll-figures.txt"
