# shellcheck shell=bash
# The setup's fetches into its cache, sourced by scripts/setup and by
# scripts/tests/cached_fetch_test.sh. The caller calls debian_archives
# before own_apt or fetch_source.

# as_root <command>...: runs it as root, with sudo when not root.
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
as_root() { "${sudo_cmd[@]}" "$@"; }

# cached_fetch <tree> <is current> <fetch> [<argument>...]
#   Keeps the cached tree <tree> as <is current> <tree> wants it. Unless it
#   holds, <fetch> <tree> <work> <argument>... runs under a lock of the
#   tree's own, in a fresh folder <work> beside the tree; what it leaves as
#   <work>/tree replaces the cached tree, and when it leaves none the cached
#   tree stays as it is. A tree appears only by that rename, so a cached tree
#   is always whole; and as each run works in its own folder and asks again
#   under the lock, setups run at once on one machine fetch once, and none
#   touches another's work. A fetch that fails ends the setup, its folder
#   removed and the cached tree as it was.
cached_fetch() {
  local tree=$1 is_current=$2 fetch=$3
  shift 3
  "$is_current" "$tree" && return 0
  as_root mkdir -p "$(dirname "$tree")"
  as_root touch "$tree.lock"
  local lock
  exec {lock}<"$tree.lock"
  flock "$lock"
  if ! "$is_current" "$tree"; then
    fetch_dir=$(as_root mktemp -d "$(dirname "$tree")/fetch.XXXXXX")
    # apt's sandbox user reaches the folders its downloads go to through it.
    as_root chmod 0755 "$fetch_dir"
    trap 'as_root rm -rf "$fetch_dir"' EXIT
    "$fetch" "$tree" "$fetch_dir" "$@"
    if [[ -e $fetch_dir/tree ]]; then
      # The old tree is moved aside, not deleted, until the new one is in.
      [[ ! -e $tree ]] || as_root mv "$tree" "$fetch_dir/replaced"
      as_root mv "$fetch_dir/tree" "$tree"
    fi
    as_root rm -rf "$fetch_dir"
    trap - EXIT
  fi
  exec {lock}<&-
}

# download_folder <folder>
#   Makes <folder> where apt downloads: writable by no one else than the
#   user apt downloads as, its sandbox user _apt when it runs as root.
download_folder() {
  as_root mkdir -p "$1"
  if [[ $(as_root id -u) -eq 0 ]] && id -u _apt >/dev/null 2>&1; then as_root chown _apt:root "$1"; fi
  as_root chmod 0700 "$1"
}

# machine_archives <apt folder>
#   Each URI of the deb and deb-src entries of the apt sources in <apt
#   folder> (/etc/apt: deb822 .sources files and one-line .list files), with
#   its suites, one a line.
machine_archives() {
  local f
  for f in "$1"/sources.list.d/*.sources; do
    [[ -e $f ]] && { cat "$f"; echo; }
  done | awk 'BEGIN { RS = ""; FS = "\n" }
              { types = uris = suites = ""; enabled = 1
                for (i = 1; i <= NF; i++) {
                  if ($i ~ /^Types:/) types = substr($i, 7)
                  else if ($i ~ /^URIs:/) uris = substr($i, 6)
                  else if ($i ~ /^Suites:/) suites = substr($i, 8)
                  else if ($i ~ /^Enabled:[ \t]*[Nn]o/) enabled = 0
                }
                if (enabled && types ~ /deb/) { n = split(uris, u, " "); for (k = 1; k <= n; k++) print u[k], suites }
              }'
  for f in "$1"/sources.list "$1"/sources.list.d/*.list; do
    [[ -e $f ]] || continue
    awk '$1 == "deb" || $1 == "deb-src" {
           i = 2
           if ($2 ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
           print $i, $(i + 1) }' "$f"
  done
}

# debian_archives <apt folder>
#   Sets debian_archive and debian_security_archive to the Debian archive
#   and its security archive as the apt sources in <apt folder> name them
#   (an entry of a -security suite names the security archive), or to
#   Debian's own hosts where they name none. KORVEL_DEBIAN_MIRROR and
#   KORVEL_DEBIAN_SECURITY_MIRROR name others.
debian_archives() {
  debian_archive=${KORVEL_DEBIAN_MIRROR:-}
  debian_security_archive=${KORVEL_DEBIAN_SECURITY_MIRROR:-}
  local uri suites
  while read -r uri suites; do
    uri=${uri%/}
    if [[ " $suites" == *-security* ]]; then
      debian_security_archive=${debian_security_archive:-$uri}
    elif [[ $uri == *debian* ]]; then
      debian_archive=${debian_archive:-$uri}
    fi
  done < <(machine_archives "$1")
  debian_archive=${debian_archive:-http://deb.debian.org/debian}
  debian_security_archive=${debian_security_archive:-http://deb.debian.org/debian-security}
}

# own_apt <folder> <release> [<security release>]
#   Sets `own_apt` to the options of an apt configuration of the setup's
#   own in <folder>: deb-src entries of the Debian archive for <release>
#   (and of its security archive for <security release>), lists of its own
#   and no package caches, so that the machine's own apt sources and lists
#   stay as they are; and reads its lists. Fails when the archive cannot be
#   reached, `archive_tried` naming what it tried.
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
own_apt() {
  local folder=$1 release=$2 security=${3:-}
  local entries=("$debian_archive $release main")
  [[ -z $security ]] || entries+=("$debian_security_archive $security main")
  archive_tried=$(printf '%s, ' "${entries[@]}")
  archive_tried=${archive_tried%, }
  as_root mkdir -p "$folder/lists/partial"
  local entry
  for entry in "${entries[@]}"; do echo "deb-src [signed-by=$keyring] $entry"; done |
    as_root tee "$folder/sources.list" >/dev/null
  own_apt=(-o "Dir::Etc::SourceList=$folder/sources.list" -o Dir::Etc::SourceParts=/dev/null
           -o "Dir::State::Lists=$folder/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
           -o Acquire::http::Timeout=30 -o Acquire::https::Timeout=30 -o Acquire::Retries=1)
  as_root apt-get "${own_apt[@]}" --error-on=any update -qq
}

# ---- Source packages ----
# Each is pinned by its upstream release and the SHA-256 of Debian's orig
# tarball of it, and taken in whatever Debian revision of that release the
# archive serves, Debian's patches applied by dpkg-source: Debian's next
# security update of it changes nothing a user must do. The tree is cached
# as <cache>/<package>/<release>/source, so that clones pinning different
# releases keep a tree each. The archive is asked again once a day for a
# newer revision; without a network, the cached tree serves.

# source_is_current <tree>: a tree, asked for its revision less than a day ago.
source_is_current() {
  [[ -d $1 && -n $(find "$1.checked" -mmin -1440 2>/dev/null) ]]
}

# tree_revision <tree>: the Debian revision of the source tree <tree>, if any.
tree_revision() {
  [[ ! -f $1/debian/changelog ]] || sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p' "$1/debian/changelog"
}

# fetch_source <tree> <work> <package> <release> <orig SHA-256> <suite> <security suite>
#   The fetch of a pinned source package (for cached_fetch): asks the
#   archive for <suite> and <security suite> which Debian revisions of
#   <package> it serves, and unless the cached tree is the highest of
#   <release>, leaves that one as <work>/tree, its orig tarball checked
#   against <orig SHA-256>. Without a network, or when the archive serves no
#   revision of the release, the cached tree stays, if there is one.
fetch_source() {
  local tree=$1 work=$2 package=$3 release=$4 orig_sha256=$5 suite=$6 security=$7
  local cached
  cached=$(tree_revision "$tree")
  if ! own_apt "$(dirname "$tree")/apt" "$suite" "$security"; then
    if [[ -n $cached ]]; then
      echo "setup: the Debian archive could not be reached ($archive_tried); building the cached $package $cached" >&2
      return 0
    fi
    echo "setup: the Debian archive could not be reached ($archive_tried), and no $package $release" \
         "source is cached ($tree) to build instead" >&2
    exit 1
  fi

  local served version best=
  served=$(apt-cache "${own_apt[@]}" showsrc "$package" | sed -n 's/^Version: //p')
  for version in $served; do
    [[ $version == "$release"-* ]] || continue
    if [[ -z $best ]] || dpkg --compare-versions "$version" gt "$best"; then best=$version; fi
  done
  if [[ -z $best ]]; then
    echo "setup: the Debian archive serves no revision of $package $release (it serves" \
         "${served//$'\n'/, }); the build pins $release in scripts/setup and its CMake file" >&2
    if [[ -n $cached ]]; then
      echo "setup: building the cached $package $cached" >&2
      return 0
    fi
    exit 1
  fi

  if [[ $best != "$cached" ]]; then
    echo "setup: fetching Debian's $package $best source package into $tree"
    download_folder "$work/download"
    (cd "$work/download" && as_root apt-get "${own_apt[@]}" source -q --download-only "$package=$best")
    local orig
    orig=$(find "$work/download" -maxdepth 1 -name "${package}_*.orig.tar.*" | head -n 1)
    if [[ -z $orig ]] || ! echo "$orig_sha256  $orig" | sha256sum --check --status; then
      echo "setup: Debian's orig tarball of $package $best (${orig:-none downloaded}) is not the" \
           "release the build pins (SHA-256 $orig_sha256)" >&2
      exit 1
    fi
    as_root dpkg-source -x "$work/download/${package}_${best#*:}.dsc" "$work/tree" >/dev/null
  fi
  as_root touch "$tree.checked"
}

