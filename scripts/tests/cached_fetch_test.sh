#!/usr/bin/env bash
# The setup's fetches into its cache (scripts/cached-fetch.sh) without a
# network: apt-get, apt-cache and dpkg-source are stand-ins on PATH that
# serve source packages from a folder of the test's own, or fail as an
# unreachable archive does; one case asks a stand-in archive on 127.0.0.1
# that takes connections and never answers, with the real apt. Run by
# ctest (setup_fetch_tests), or alone, as root or not:
#   bash scripts/tests/cached_fetch_test.sh
# shellcheck disable=SC2030,SC2031,SC2317 # each fetch runs in a process of its own
set -euo pipefail
work=$(mktemp -d)
# The script under test, copied where another user may read it: a clone's
# own folder may be its owner's alone (a fresh clone in a private folder).
cp "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/cached-fetch.sh" "$work/cached-fetch.sh"
chmod 0644 "$work/cached-fetch.sh"
library=$work/cached-fetch.sh
listener=
# shellcheck disable=SC2329 # the trap's
cleanup() {
  [[ -z $listener ]] || kill "$listener" 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# ---- The stand-ins ----
# FAKE_SERVED: the Debian revisions the archive serves; FAKE_DOWN set: the
# archive cannot be reached; FAKE_LOG: a line for each ask of the archive,
# each download and each call of sudo, with the user who made it.
real_apt_get=$(command -v apt-get)
mkdir "$work/bin" "$work/no-apt" "$work/no-apt/sources.list.d"
cat >"$work/bin/apt-get" <<EOF
#!/usr/bin/env bash
# The machine's apt sources are read by apt itself.
[[ " \$* " != *" indextargets "* ]] || exec $real_apt_get "\$@"
EOF
cat >>"$work/bin/apt-get" <<'EOF'
args=()
while (($#)); do
  if [[ $1 == -o ]]; then shift 2; else args+=("$1"); shift; fi
done
case " ${args[*]} " in
  *" update "*)
    echo "ask by $(id -u)" >>"$FAKE_LOG"
    [[ -z ${FAKE_DOWN:-} ]] || { echo "E: Failed to fetch: connection refused" >&2; exit 100; } ;;
  *" source "*)
    for a in "${args[@]}"; do [[ $a == *=* ]] && package=${a%%=*} version=${a#*=}; done
    echo "download $version by $(id -u)" >>"$FAKE_LOG"
    # The race's window: a fetch takes a while.
    sleep 0.2
    # The archive's file names leave the epoch out.
    name=${package}_${version#*:}
    cp "$FAKE_ORIG" "${name%-*}.orig.tar.gz"
    echo "$package $version" >"$name.dsc" ;;
esac
EOF
cat >"$work/bin/apt-cache" <<'EOF'
#!/usr/bin/env bash
for v in $FAKE_SERVED; do printf 'Package: %s\nVersion: %s\n\n' "${*: -1}" "$v"; done
EOF
cat >"$work/bin/dpkg-source" <<'EOF'
#!/usr/bin/env bash
read -r package version <"$2"
mkdir -p "$3/debian"
echo "$package ($version) trixie; urgency=high" >"$3/debian/changelog"
EOF
# No step of these fetches needs root: a call of sudo is a fault.
cat >"$work/bin/sudo" <<'EOF'
#!/usr/bin/env bash
echo "sudo $* by $(id -u)" >>"$FAKE_LOG"
exit 1
EOF
chmod +x "$work/bin"/*
machine_path=$PATH
export PATH=$work/bin:$PATH FAKE_LOG=$work/log FAKE_ORIG=$work/orig.tar.gz
echo "the release's code" >"$FAKE_ORIG"
pin=$(sha256sum "$FAKE_ORIG" | cut -d' ' -f1)
# Another user's fetches read the test's folder and write its log.
: >"$FAKE_LOG"
chmod 0666 "$FAKE_LOG"
chmod 0755 "$work"

# fetch <cache> [<orig SHA-256>]: one setup's fetch of pix 1.0 (or of each
# package FAKE_PACKAGES names, of release 1.0 too), in a process of its
# own (a fetch that fails ends it) run through `as_user`, its messages in
# <cache>.out. Its asks wait 2 s at most.
as_user=()
fetch() {
  # shellcheck disable=SC2016 # the script's own variables
  "${as_user[@]}" bash -c '
    set -euo pipefail
    . "$1"
    ask_seconds=2
    debian_archives "$2/no-apt"
    for package in ${FAKE_PACKAGES:-pix}; do
      cached_fetch "$(source_tree "$3/$package/1.0")" source_is_current fetch_source \
        "$package" 1.0 "$4" trixie trixie-security
    done' _ "$library" "$work" "$1" "${2:-$pin}" >>"$1.out" 2>&1
}
# revision <cache> [<package>]: the revision of the tree a build reads.
revision() {
  sed -n '1s/^[a-z]* (\([^)]*\)).*/\1/p' "$1/${2:-pix}/1.0/current/debian/changelog" 2>/dev/null
}
# cached <cache> <revision> [<package>]: a cache holding a whole tree of
# that revision, last asked long ago.
cached() {
  local folder=$1/${3:-pix}/1.0
  mkdir -p "$folder/current-old/debian"
  echo "${3:-pix} ($2) trixie; urgency=high" >"$folder/current-old/debian/changelog"
  ln -s current-old "$folder/current"
  touch -d '2 days ago' "$folder/current.checked"
}
# cached_before <cache> <revision>: the same, laid out as a cache filled
# before the trees had links.
cached_before() {
  mkdir -p "$1/pix/1.0/source/debian"
  echo "pix ($2) trixie; urgency=high" >"$1/pix/1.0/source/debian/changelog"
  touch -d '2 days ago' "$1/pix/1.0/source.checked"
}
no_fetch_folders() { [[ -z $(find "$1" -name 'fetch.*') ]] || fail "$2: a fetch folder is left"; }
downloads() { grep -c download "$FAKE_LOG" 2>/dev/null || true; }
asks() { grep -c '^ask' "$FAKE_LOG" 2>/dev/null || true; }
# said <cache> <text> <case>: the setup's messages hold <text>.
said() { grep -qF -- "$2" "$1.out" || fail "$3: said '$(cat "$1.out")'"; }
# listing <folder>: every name below it, with its owner, mode and time.
listing() { find "$1" -printf '%p %u %m %T@\n' | sort; }

# ---- The revision taken ----
# The highest Debian revision of the pinned release, whatever else is
# served, its epoch included; the tree behind its link.
export FAKE_SERVED="0.9-3 1.0-1 1:1.0-3~bpo12+1 1.0-2+deb13u1 1.0-2 1.1-1"
fetch "$work/fresh" || fail "fresh: the fetch failed: $(cat "$work/fresh.out")"
[[ $(revision "$work/fresh") == 1:1.0-3~bpo12+1 ]] || fail "fresh: took '$(revision "$work/fresh")'"
[[ -L $work/fresh/pix/1.0/current ]] || fail "fresh: the tree is not behind a link"
no_fetch_folders "$work/fresh" fresh
export FAKE_SERVED="0.9-3 1.0-1 1.0-2+deb13u1 1.0-2 1.1-1"

# Asked less than a day ago: nothing is fetched, nor the archive asked.
: >"$work/fresh.out"
FAKE_DOWN=1 fetch "$work/fresh" || fail "recent: failed"
[[ ! -s $work/fresh.out ]] || fail "recent: said '$(cat "$work/fresh.out")'"

# A newer revision served replaces the cached tree by a switch of its link:
# the tree it leaves stays whole for a build configured on it until the
# next one lands.
cached "$work/newer" 1.0-1
touch "$work/newer/pix/1.0/current-old/old-file"
fetch "$work/newer" || fail "newer: failed: $(cat "$work/newer.out")"
[[ $(revision "$work/newer") == 1.0-2+deb13u1 && ! -e $work/newer/pix/1.0/current/old-file ]] ||
  fail "newer: the tree is not the served revision's"
[[ -e $work/newer/pix/1.0/current-old/old-file ]] || fail "newer: the tree it replaced is gone at once"
no_fetch_folders "$work/newer" newer
rm "$work/newer/pix/1.0/current.checked"
FAKE_SERVED="1.0-4" fetch "$work/newer" || fail "newer again: failed"
[[ $(revision "$work/newer") == 1.0-4 && ! -e $work/newer/pix/1.0/current-old &&
   $(find "$work/newer/pix/1.0" -maxdepth 1 -name 'current-*' | wc -l) -eq 2 ]] ||
  fail "newer again: left $(ls "$work/newer/pix/1.0")"

# A cache filled before the trees had links keeps its tree as `source`: the
# link is made to it, so that a build reads it where it did, and a newer
# revision lands beside it, leaving it to the clones that read `source`.
cached_before "$work/before" 1.0-1
fetch "$work/before" || fail "before the links: failed: $(cat "$work/before.out")"
[[ $(revision "$work/before") == 1.0-2+deb13u1 ]] || fail "before the links: took '$(revision "$work/before")'"
[[ $(head -n 1 "$work/before/pix/1.0/source/debian/changelog") == "pix (1.0-1) trixie; urgency=high" ]] ||
  fail "before the links: the tree that older clones read changed"
# Asked today already, it is not asked again.
cached_before "$work/before-today" 1.0-1
touch "$work/before-today/pix/1.0/source.checked"
: >"$FAKE_LOG"
fetch "$work/before-today" || fail "before the links, asked today: failed"
[[ $(readlink "$work/before-today/pix/1.0/current") == source && $(asks) -eq 0 ]] ||
  fail "before the links, asked today: $(asks) asks, link '$(readlink "$work/before-today/pix/1.0/current")'"

# ---- Without a network ----
# A cached tree of the release is built, and the setup says so; the ask
# that failed is the day's.
cached "$work/offline" 1.0-1
: >"$FAKE_LOG"
FAKE_DOWN=1 fetch "$work/offline" || fail "offline, cached: failed: $(cat "$work/offline.out")"
said "$work/offline" "could not be reached (http://deb.debian.org/debian trixie main, http://deb.debian.org/debian-security trixie-security main); building the cached pix 1.0-1" \
  "offline, cached"
[[ $(revision "$work/offline") == 1.0-1 ]] || fail "offline, cached: the cached tree changed"
: >"$work/offline.out"
FAKE_DOWN=1 fetch "$work/offline" || fail "offline, again: failed"
[[ $(asks) -eq 1 && ! -s $work/offline.out ]] || fail "offline, again: $(asks) asks, said '$(cat "$work/offline.out")'"

# With none, the setup fails naming what it tried, and blames no release.
if FAKE_DOWN=1 fetch "$work/offline-empty"; then fail "offline, empty: succeeded"; fi
said "$work/offline-empty" "could not be reached (http://deb.debian.org/debian trixie main" "offline, empty"
! grep -q "serves no revision" "$work/offline-empty.out" || fail "offline, empty: blamed a release"
[[ ! -e $work/offline-empty/pix/1.0/current ]] || fail "offline, empty: left a tree"
no_fetch_folders "$work/offline-empty" "offline, empty"

# KORVEL_OFFLINE: no ask, the cached tree built and told; with none cached,
# the setup fails saying why.
cached "$work/no-ask" 1.0-1
: >"$FAKE_LOG"
KORVEL_OFFLINE=1 fetch "$work/no-ask" || fail "KORVEL_OFFLINE, cached: failed"
said "$work/no-ask" "as it is, without asking the archive for a newer one (KORVEL_OFFLINE is set)" "KORVEL_OFFLINE, cached"
[[ $(asks) -eq 0 ]] || fail "KORVEL_OFFLINE, cached: the archive was asked"
if KORVEL_OFFLINE=1 fetch "$work/no-ask-empty"; then fail "KORVEL_OFFLINE, empty: succeeded"; fi
said "$work/no-ask-empty" "is not in the cache yet, and KORVEL_OFFLINE is set" "KORVEL_OFFLINE, empty"

# An archive that takes the connection and never answers (a network that
# drops every packet, a captive portal): the setup says what it asks and
# how to skip it before it waits, waits its bound, builds the cached trees
# and asks no more that day, nor for the second package of the same run.
perl -MIO::Socket::INET -e '
  my $server = IO::Socket::INET->new(LocalAddr => "127.0.0.1", LocalPort => 0, Listen => 64)
    or die "no listener: $!";
  open(my $port, ">", "$ARGV[0].new") or die; print $port $server->sockport, "\n"; close $port;
  rename("$ARGV[0].new", $ARGV[0]);
  my @held;
  while (my $client = $server->accept) {
    push @held, $client;
    open(my $count, ">", "$ARGV[1].new") or die; print $count scalar(@held), "\n"; close $count;
    rename("$ARGV[1].new", $ARGV[1]);
  }' "$work/port" "$work/connections" &
listener=$!
for _ in $(seq 200); do [[ -s $work/port ]] && break; sleep 0.05; done
port=$(cat "$work/port" 2>/dev/null || true)
[[ -n $port ]] || fail "never answers: the stand-in archive did not start"
connections() { cat "$work/connections" 2>/dev/null || echo 0; }
cached "$work/silent" 1.0-1
cached "$work/silent" 1.0-1 pox
# The bound is generous: the ask gives up after 2 s here, apt alone after a minute.
silent() {
  local status=0
  as_user=(timeout 45)
  PATH=$machine_path http_proxy='' FAKE_PACKAGES="pix pox" KORVEL_DEBIAN_MIRROR=http://127.0.0.1:$port/debian \
    KORVEL_DEBIAN_SECURITY_MIRROR=http://127.0.0.1:$port/debian-security fetch "$work/silent" || status=$?
  as_user=()
  return "$status"
}
silent || fail "never answers: failed: $(cat "$work/silent.out")"
asked=$(grep -nF "asking the Debian archive (http://127.0.0.1:$port/debian trixie main, http://127.0.0.1:$port/debian-security trixie-security main) for a newer revision of pix 1.0 than the cached 1.0-1, for 2 s at most (once a day; KORVEL_OFFLINE=1 skips it)" \
  "$work/silent.out" | cut -d: -f1 || true)
unreached=$(grep -nF "could not be reached (http://127.0.0.1:$port/debian trixie main" "$work/silent.out" | cut -d: -f1 || true)
[[ -n $asked && -n $unreached && $asked -lt $unreached ]] || fail "never answers: said '$(cat "$work/silent.out")'"
said "$work/silent" "could not be reached just now (http://127.0.0.1:$port/debian trixie main" "never answers, the second package"
[[ $(revision "$work/silent") == 1.0-1 && $(revision "$work/silent" pox) == 1.0-1 ]] ||
  fail "never answers: the cached trees changed"
first=$(connections)
[[ $first -ge 1 ]] || fail "never answers: the archive was not asked"
: >"$work/silent.out"
silent || fail "never answers, again: failed"
[[ $(connections) -eq $first && ! -s $work/silent.out ]] ||
  fail "never answers, again: $(connections) connections after $first, said '$(cat "$work/silent.out")'"
kill "$listener"
listener=

# ---- What the archive serves is not the pinned release ----
# No revision of it: the cached tree is built; with none, the setup fails.
cached "$work/moved" 1.0-1
FAKE_SERVED="1.1-1" fetch "$work/moved" || fail "moved on, cached: failed"
said "$work/moved" "serves no revision of pix 1.0 (it serves 1.1-1)" "moved on"
[[ $(revision "$work/moved") == 1.0-1 ]] || fail "moved on, cached: the cached tree changed"
if FAKE_SERVED="1.1-1" fetch "$work/moved-empty"; then fail "moved on, empty: succeeded"; fi

# An orig tarball of other contents is refused before it is unpacked, the
# cached tree kept.
cached "$work/tampered" 1.0-1
if fetch "$work/tampered" "$(echo other | sha256sum | cut -d' ' -f1)"; then fail "tampered: succeeded"; fi
said "$work/tampered" "is not the release the build pins" tampered
[[ $(revision "$work/tampered") == 1.0-1 ]] || fail "tampered: the cached tree changed"
no_fetch_folders "$work/tampered" tampered

# ---- Who may write the cache ----
# A user who may not write a full cache whose ask is due (a cache of
# root's read by another user, in either layout; one mounted read-only,
# where root may not write either) builds it as it is: nothing asked, run
# through sudo or written, and the setup says so. As root the other user is
# nobody (uid 65534); run by another user, a cache the user may not write.
other=()
[[ $(id -u) -ne 0 ]] || other=(setpriv --reuid=65534 --regid=65534 --clear-groups)
unwritable_case() {
  local name=$1 cache=$2 tree=$3
  shift 3
  local before
  before=$(listing "$cache")
  : >"$FAKE_LOG"
  as_user=("$@")
  fetch "$cache" || fail "$name: failed: $(cat "$cache.out")"
  as_user=()
  said "$cache" "building $tree as it is, without asking the archive for a newer one" "$name"
  [[ ! -s $FAKE_LOG ]] || fail "$name: $(cat "$FAKE_LOG")"
  [[ $(listing "$cache") == "$before" ]] || fail "$name: the cache changed"
}
cached "$work/roots" 1.0-1
cached_before "$work/roots-before" 1.0-1
if ((${#other[@]} == 0)); then chmod -R a-w "$work/roots" "$work/roots-before"; fi
unwritable_case "another's cache" "$work/roots" "$work/roots/pix/1.0/current" "${other[@]}"
unwritable_case "another's cache before the links" "$work/roots-before" "$work/roots-before/pix/1.0/source" "${other[@]}"
cached "$work/read-only" 1.0-1
if unshare --user --map-root-user --mount true 2>/dev/null; then
  # shellcheck disable=SC2016 # the mount's own variables
  unwritable_case "a cache mounted read-only" "$work/read-only" "$work/read-only/pix/1.0/current" \
    unshare --user --map-root-user --mount bash -c 'mount --bind -o ro "$0" "$0" && exec "$@"' "$work/read-only"
else
  echo "setup fetch tests: no read-only mount here (no user namespaces): that case is not run" >&2
fi

# Filling a cache the user may not write is the one step run through sudo.
mkdir "$work/roots-empty"
if ((${#other[@]} == 0)); then chmod a-w "$work/roots-empty"; fi
: >"$FAKE_LOG"
as_user=("${other[@]}")
if fetch "$work/roots-empty"; then fail "another's empty cache: succeeded without root"; fi
as_user=()
grep -q "^sudo mkdir -p $work/roots-empty/pix/1.0 by" "$FAKE_LOG" || fail "another's empty cache: $(cat "$FAKE_LOG")"

# A cache of the user's own, by a user who is not root: the ask runs as
# the user, and a newer revision is fetched as the user, without sudo.
cached "$work/own" 1.0-1
if ((${#other[@]})); then chown -R 65534:65534 "$work/own"; fi
: >"$FAKE_LOG"
as_user=("${other[@]}")
fetch "$work/own" || fail "own cache: failed: $(cat "$work/own.out")"
as_user=()
uid=$(id -u)
((${#other[@]} == 0)) || uid=65534
[[ $(revision "$work/own") == 1.0-2+deb13u1 && $(cat "$FAKE_LOG") == "ask by $uid"$'\n'"download 1.0-2+deb13u1 by $uid" ]] ||
  fail "own cache: took '$(revision "$work/own")', log '$(cat "$FAKE_LOG")'"

# ---- Setups at once ----
# Four started together, as two clones' setups and CI jobs meet on one
# machine: each succeeds, one fetches, and one whole tree is left.
: >"$FAKE_LOG"
pids=()
for _ in 1 2 3 4; do fetch "$work/together" & pids+=($!); done
for pid in "${pids[@]}"; do wait "$pid" || fail "together: a setup failed: $(cat "$work/together.out")"; done
[[ $(downloads) -eq 1 ]] || fail "together: $(downloads) downloads"
[[ $(revision "$work/together") == 1.0-2+deb13u1 && $(ls "$work/together/pix/1.0/current/") == debian ]] ||
  fail "together: the tree is not one whole tree"
no_fetch_folders "$work/together" together

# The same with a fetch of test data, which the setup takes once: the one
# that waited finds the tree whole and fetches nothing.
unpack_once() {
  (
    # shellcheck source=scripts/cached-fetch.sh
    . "$library"
    unpacked() { [[ -f $1/unpacked ]]; }
    fake_unpack() { echo "download data" >>"$FAKE_LOG"; sleep 0.2; mkdir "$2/tree"; touch "$2/tree/unpacked"; }
    cached_fetch "$1/data" unpacked fake_unpack
  ) >>"$1.out" 2>&1
}
: >"$FAKE_LOG"
pids=()
for _ in 1 2 3 4; do unpack_once "$work/data" & pids+=($!); done
for pid in "${pids[@]}"; do wait "$pid" || fail "test data together: a setup failed: $(cat "$work/data.out")"; done
[[ $(downloads) -eq 1 && $(ls "$work/data/data/") == unpacked ]] || fail "test data together: $(downloads) fetches"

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
  'sources.list.d/a.sources=Enabled: no\nTypes: deb\nURIs: http://old.example/debian\nSuites: bookworm\nComponents: main\n\nTypes: deb\nURIs: https://deb.nodesource.com/node_20.x\nSuites: nodistro\nComponents: main' \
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
