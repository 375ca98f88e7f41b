#!/usr/bin/env bash
# The setup's fetches into its cache (scripts/cached-fetch.sh) without a
# network: apt-get, apt-cache and dpkg-source are stand-ins on PATH that
# serve a source package "pix" from a folder of the test's own, or fail as
# an unreachable archive does. Run by ctest (setup_fetch_tests), or alone:
#   bash scripts/tests/cached_fetch_test.sh
# shellcheck disable=SC2030,SC2031,SC2317 # each fetch runs in a subshell of its own
set -euo pipefail
library=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/cached-fetch.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# ---- The stand-ins ----
# FAKE_SERVED: the Debian revisions the archive serves; FAKE_DOWN set: the
# archive cannot be reached; FAKE_LOG: one line per download.
mkdir "$work/bin"
cat >"$work/bin/apt-get" <<'EOF'
#!/usr/bin/env bash
args=()
while (($#)); do
  if [[ $1 == -o ]]; then shift 2; else args+=("$1"); shift; fi
done
case " ${args[*]} " in
  *" update "*)
    [[ -z ${FAKE_DOWN:-} ]] || { echo "E: Failed to fetch: connection refused" >&2; exit 100; } ;;
  *" source "*)
    for a in "${args[@]}"; do [[ $a == *=* ]] && version=${a#*=}; done
    echo "download $version" >>"$FAKE_LOG"
    # The race's window: a fetch takes a while.
    sleep 0.2
    cp "$FAKE_ORIG" "pix_${version%-*}.orig.tar.gz"
    echo "pix $version" >"pix_$version.dsc" ;;
esac
EOF
cat >"$work/bin/apt-cache" <<'EOF'
#!/usr/bin/env bash
for v in $FAKE_SERVED; do printf 'Package: pix\nVersion: %s\n\n' "$v"; done
EOF
cat >"$work/bin/dpkg-source" <<'EOF'
#!/usr/bin/env bash
read -r package version <"$2"
mkdir -p "$3/debian"
echo "$package ($version) trixie; urgency=high" >"$3/debian/changelog"
EOF
chmod +x "$work/bin"/*
export PATH=$work/bin:$PATH FAKE_LOG=$work/log FAKE_ORIG=$work/orig.tar.gz
echo "the release's code" >"$FAKE_ORIG"
pin=$(sha256sum "$FAKE_ORIG" | cut -d' ' -f1)

# fetch <cache> [<orig SHA-256>]: one setup's fetch of pix 1.0, in a process
# of its own (a fetch that fails ends it), its messages in <cache>.out.
fetch() {
  (
    # shellcheck source=scripts/cached-fetch.sh
    . "$library"
    sudo_cmd=()
    debian_archives "$work/no-apt"
    cached_fetch "$1/pix/1.0/source" source_is_current fetch_source pix 1.0 "${2:-$pin}" trixie trixie-security
  ) >>"$1.out" 2>&1
}
revision() { sed -n '1s/^pix (\([^)]*\)).*/\1/p' "$1/pix/1.0/source/debian/changelog" 2>/dev/null; }
# cached <cache> <revision>: a cache holding a whole tree of that revision, last asked long ago.
cached() {
  mkdir -p "$1/pix/1.0/source/debian"
  echo "pix ($2) trixie; urgency=high" >"$1/pix/1.0/source/debian/changelog"
  touch -d '2 days ago' "$1/pix/1.0/source.checked"
}
no_fetch_folders() { [[ -z $(find "$1" -name 'fetch.*') ]] || fail "$2: a fetch folder is left"; }
downloads() { grep -c download "$FAKE_LOG" 2>/dev/null || true; }

# ---- The revision taken ----
# The highest Debian revision of the pinned release, whatever else is served.
export FAKE_SERVED="0.9-3 1.0-1 1.0-2+deb13u1 1.0-2 1.1-1"
: >"$FAKE_LOG"
fetch "$work/fresh" || fail "fresh: the fetch failed: $(cat "$work/fresh.out")"
[[ $(revision "$work/fresh") == 1.0-2+deb13u1 ]] || fail "fresh: took '$(revision "$work/fresh")'"
no_fetch_folders "$work/fresh" fresh

# Asked less than a day ago: nothing is fetched, nor the archive asked.
: >"$work/fresh.out"
FAKE_DOWN=1 fetch "$work/fresh" || fail "recent: failed"
[[ ! -s $work/fresh.out ]] || fail "recent: said '$(cat "$work/fresh.out")'"

# A newer revision served replaces the cached tree, once whole.
cached "$work/newer" 1.0-1
touch "$work/newer/pix/1.0/source/old-file"
fetch "$work/newer" || fail "newer: failed"
[[ $(revision "$work/newer") == 1.0-2+deb13u1 && ! -e $work/newer/pix/1.0/source/old-file ]] ||
  fail "newer: the tree is not the served revision's"
no_fetch_folders "$work/newer" newer

# ---- Without a network ----
# A cached tree of the release is built, and the setup says so.
cached "$work/offline" 1.0-1
FAKE_DOWN=1 fetch "$work/offline" || fail "offline, cached: failed: $(cat "$work/offline.out")"
grep -q "could not be reached (http://deb.debian.org/debian trixie main, http://deb.debian.org/debian-security trixie-security main); building the cached pix 1.0-1" \
  "$work/offline.out" || fail "offline, cached: said '$(cat "$work/offline.out")'"
[[ $(revision "$work/offline") == 1.0-1 ]] || fail "offline, cached: the cached tree changed"

# With none, the setup fails naming what it tried, and blames no release.
if FAKE_DOWN=1 fetch "$work/offline-empty"; then fail "offline, empty: succeeded"; fi
grep -q "could not be reached (http://deb.debian.org/debian trixie main" "$work/offline-empty.out" ||
  fail "offline, empty: said '$(cat "$work/offline-empty.out")'"
! grep -q "serves no revision" "$work/offline-empty.out" || fail "offline, empty: blamed a release"
[[ ! -e $work/offline-empty/pix/1.0/source ]] || fail "offline, empty: left a tree"
no_fetch_folders "$work/offline-empty" "offline, empty"

# ---- What the archive serves is not the pinned release ----
# No revision of it: the cached tree is built; with none, the setup fails.
cached "$work/moved" 1.0-1
FAKE_SERVED="1.1-1" fetch "$work/moved" || fail "moved on, cached: failed"
grep -q "serves no revision of pix 1.0 (it serves 1.1-1)" "$work/moved.out" || fail "moved on: said '$(cat "$work/moved.out")'"
[[ $(revision "$work/moved") == 1.0-1 ]] || fail "moved on, cached: the cached tree changed"
if FAKE_SERVED="1.1-1" fetch "$work/moved-empty"; then fail "moved on, empty: succeeded"; fi

# An orig tarball of other contents is refused before it is unpacked, the
# cached tree kept.
cached "$work/tampered" 1.0-1
if fetch "$work/tampered" "$(echo other | sha256sum | cut -d' ' -f1)"; then fail "tampered: succeeded"; fi
grep -q "is not the release the build pins" "$work/tampered.out" || fail "tampered: said '$(cat "$work/tampered.out")'"
[[ $(revision "$work/tampered") == 1.0-1 ]] || fail "tampered: the cached tree changed"
no_fetch_folders "$work/tampered" tampered

# ---- Setups at once ----
# Four started together, as two clones' setups and CI jobs meet on one
# machine: each succeeds, one fetches, and one whole tree is left.
: >"$FAKE_LOG"
pids=()
for _ in 1 2 3 4; do fetch "$work/together" & pids+=($!); done
for pid in "${pids[@]}"; do wait "$pid" || fail "together: a setup failed: $(cat "$work/together.out")"; done
[[ $(downloads) -eq 1 ]] || fail "together: $(downloads) downloads"
[[ $(revision "$work/together") == 1.0-2+deb13u1 && $(ls "$work/together/pix/1.0/source") == debian ]] ||
  fail "together: the tree is not one whole tree"
no_fetch_folders "$work/together" together

# The same with a fetch of test data, which the setup takes once: the one
# that waited finds the tree whole and fetches nothing.
unpack_once() {
  (
    # shellcheck source=scripts/cached-fetch.sh
    . "$library"
    sudo_cmd=()
    unpacked() { [[ -f $1/unpacked ]]; }
    fake_unpack() { echo "download data" >>"$FAKE_LOG"; sleep 0.2; mkdir "$2/tree"; touch "$2/tree/unpacked"; }
    cached_fetch "$1/data" unpacked fake_unpack
  ) >>"$1.out" 2>&1
}
: >"$FAKE_LOG"
pids=()
for _ in 1 2 3 4; do unpack_once "$work/data" & pids+=($!); done
for pid in "${pids[@]}"; do wait "$pid" || fail "test data together: a setup failed: $(cat "$work/data.out")"; done
[[ $(downloads) -eq 1 && $(ls "$work/data/data") == unpacked ]] || fail "test data together: $(downloads) fetches"

# ---- The archive the machine's apt sources name ----
# <case> | <apt folder's files, as name=text lines> | <archive> | <security archive>
archives_case() {
  local name=$1 files=$2 want=$3 want_security=$4
  rm -rf "$work/apt" && mkdir -p "$work/apt/sources.list.d"
  local line
  while IFS= read -r line; do
    [[ -n $line ]] && printf '%b\n' "${line#*=}" >>"$work/apt/${line%%=*}"
  done <<<"$files"
  local got
  # shellcheck source=scripts/cached-fetch.sh
  got=$(. "$library" && debian_archives "$work/apt" && echo "$debian_archive $debian_security_archive")
  [[ $got == "$want $want_security" ]] || fail "archives, $name: got '$got'"
}
archives_case "deb822 mirror" \
  'sources.list.d/debian.sources=Types: deb\nURIs: http://ftp.de.debian.org/debian/\nSuites: bookworm bookworm-updates\nComponents: main\n\nTypes: deb\nURIs: http://security.debian.org/debian-security\nSuites: bookworm-security\nComponents: main' \
  http://ftp.de.debian.org/debian http://security.debian.org/debian-security
archives_case "one-line list with options" \
  'sources.list=deb [arch=amd64 signed-by=/k.gpg] http://mirror.example/debian bookworm main\ndeb http://mirror.example/debian-security bookworm-security main' \
  http://mirror.example/debian http://mirror.example/debian-security
archives_case "disabled and foreign entries" \
  'sources.list.d/a.sources=Enabled: no\nTypes: deb\nURIs: http://old.example/debian\nSuites: bookworm\n\nTypes: deb\nURIs: https://deb.nodesource.com/node_20.x\nSuites: nodistro' \
  http://deb.debian.org/debian http://deb.debian.org/debian-security
archives_case "none" '' http://deb.debian.org/debian http://deb.debian.org/debian-security
KORVEL_DEBIAN_MIRROR=http://127.0.0.1:9/debian archives_case "override" \
  'sources.list=deb http://mirror.example/debian bookworm main' \
  http://127.0.0.1:9/debian http://deb.debian.org/debian-security

if ((failures)); then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "setup fetch tests passed"
