# shellcheck shell=bash
# The setup's fetches into its cache, sourced by scripts/setup and by
# scripts/tests/cached_fetch_test.sh. The caller calls debian_archives
# before own_apt or fetch_source.

# can_write <path>: whether the user may write <path>, or, where it is not
# there yet, the nearest folder above it that is (read-only mounts refuse
# root too).
can_write() {
  local path=$1
  while [[ ! -e $path ]]; do path=$(dirname "$path"); done
  [[ -w $path ]]
}

# user_name: who runs the setup, by name, or by number where the user has
# none (id then prints the number, and fails).
user_name() { id -un 2>/dev/null || true; }

# as_writer <command>...: runs it as the one who writes the item cached_fetch
# is filling (`writer`): the user wherever the user may write beside it,
# root or not, and root through sudo only where the user may not. Work that
# needs no privilege never asks for a password.
writer=()
as_writer() { "${writer[@]}" "$@"; }

# cached_fetch <tree> <is current> <fetch> [<argument>...]
#   Keeps the cached tree <tree> as <is current> <tree> wants it. Unless it
#   holds, <fetch> <tree> <work> <argument>... runs under a lock of the
#   tree's own, in a fresh folder <work> beside the tree; what it leaves as
#   <work>/tree becomes the cached tree (land_tree), and when it leaves none
#   the cached tree stays as it is. A tree appears or changes only by one
#   rename, so a cached tree is always whole; and as each run works in its
#   own folder and asks again under the lock, setups run at once on one
#   machine fetch once, and none touches another's work. A fetch that fails
#   ends the setup, its folder removed and the cached tree as it was.
#   A tree that is there but not current (a source tree whose daily ask is
#   due) is kept as it is, and the setup says so, where the user may not
#   write beside it (a cache of root's, or one mounted read-only) or
#   KORVEL_OFFLINE is set: nothing is then asked, written or run as root.
cached_fetch() {
  local tree=$1 is_current=$2 fetch=$3
  shift 3
  "$is_current" "$tree" && return 0
  local folder
  folder=$(dirname "$tree")
  if [[ -e $tree ]]; then
    local why=
    if [[ -n ${KORVEL_OFFLINE:-} ]]; then
      why="KORVEL_OFFLINE is set"
    elif ! can_write "$folder"; then
      why="the user $(user_name) cannot write $folder; a scripts/setup run by whoever can asks once a day"
    fi
    if [[ -n $why ]]; then
      echo "setup: building $tree as it is, without asking the archive for a newer one ($why)" >&2
      return 0
    fi
  elif [[ -n ${KORVEL_OFFLINE:-} ]]; then
    echo "setup: $tree is not in the cache yet, and KORVEL_OFFLINE is set: run scripts/setup once without it, online" >&2
    exit 1
  fi
  writer=()
  if ! can_write "$folder" && [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
      echo "setup: $tree is not in the cache yet, and the user $(user_name) cannot write $folder: run scripts/setup as" \
           "root once to fill it, or name a cache of your own with KORVEL_CACHE_DIR" >&2
      exit 1
    fi
    writer=(sudo)
  fi
  as_writer mkdir -p "$folder"
  as_writer touch "$tree.lock"
  local lock
  exec {lock}<"$tree.lock"
  flock "$lock"
  if ! "$is_current" "$tree"; then
    fetch_dir=$(as_writer mktemp -d "$folder/fetch.XXXXXX")
    # apt's sandbox user reaches the folders its downloads go to through it.
    as_writer chmod 0755 "$fetch_dir"
    trap 'as_writer rm -rf "$fetch_dir"' EXIT
    "$fetch" "$tree" "$fetch_dir" "$@"
    [[ ! -e $fetch_dir/tree ]] || land_tree "$tree" "$fetch_dir"
    as_writer rm -rf "$fetch_dir"
    trap - EXIT
  fi
  exec {lock}<&-
}

# land_tree <tree> <work>
#   Puts <work>/tree in place as the cached tree <tree>: it is renamed beside
#   <tree> as a tree of its own (<tree>-<the work folder's suffix>), and <tree>
#   becomes a link to it by one rename, so that whoever reads <tree> finds
#   the old tree or the new one, each whole, never a mix nor nothing. A build
#   resolves the link when it is configured and reads that one tree
#   throughout (cmake/KorvelSetupCache.cmake), so the tree the link leaves is
#   kept until the next one lands; any older one goes.
land_tree() {
  local tree=$1 work=$2
  local name replaced
  name=$(basename "$tree")-${work##*.}
  replaced=$(readlink "$tree" || true)
  as_writer mv -T "$work/tree" "$(dirname "$tree")/$name"
  as_writer ln -s "$name" "$work/link"
  # A tree of the layout before links, a folder where the link goes, is
  # moved aside first.
  [[ -L $tree || ! -d $tree ]] || as_writer mv -T "$tree" "$work/replaced"
  as_writer mv -T "$work/link" "$tree"
  local old
  for old in "$tree"-*; do
    [[ ${old##*/} == "$name" || ${old##*/} == "$replaced" ]] || as_writer rm -rf "$old"
  done
}

# download_folder <folder>
#   Makes <folder> where apt downloads: writable by no one else than the
#   user apt downloads as, its sandbox user _apt when it runs as root.
download_folder() {
  as_writer mkdir -p "$1"
  if [[ $(as_writer id -u) -eq 0 ]] && id -u _apt >/dev/null 2>&1; then as_writer chown _apt:root "$1"; fi
  as_writer chmod 0700 "$1"
}

# machine_archives <apt folder>
#   Each URI of the deb and deb-src entries of the apt sources in <apt
#   folder> (/etc/apt), with one of its suites, a pair a line, as apt
#   itself reads them.
machine_archives() {
  # shellcheck disable=SC2016 # apt's own fields
  apt-get -o "Dir::Etc::SourceList=$1/sources.list" -o "Dir::Etc::SourceParts=$1/sources.list.d" \
    indextargets --no-release-info --format '$(REPO_URI) $(RELEASE)' | sort -u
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
  local uri suite
  while read -r uri suite; do
    uri=${uri%/}
    if [[ $suite == *-security ]]; then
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
#   stay as they are; and `archive_tried` to what it names. read_lists reads
#   its lists.
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
own_apt() {
  local folder=$1 release=$2 security=${3:-}
  local entries=("$debian_archive $release main")
  [[ -z $security ]] || entries+=("$debian_security_archive $security main")
  archive_tried=$(printf '%s, ' "${entries[@]}")
  archive_tried=${archive_tried%, }
  as_writer mkdir -p "$folder/lists/partial"
  local entry
  for entry in "${entries[@]}"; do echo "deb-src [signed-by=$keyring] $entry"; done |
    as_writer tee "$folder/sources.list" >/dev/null
  own_apt=(-o "Dir::Etc::SourceList=$folder/sources.list" -o Dir::Etc::SourceParts=/dev/null
           -o "Dir::State::Lists=$folder/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
           -o Acquire::http::Timeout=30 -o Acquire::https::Timeout=30 -o Acquire::Retries=1)
}

# read_lists <seconds>
#   Reads the lists of the own_apt configuration, giving up after <seconds>
#   (0: when apt does, on a connection that stalls). Fails when the archive
#   could not be reached.
read_lists() {
  as_writer timeout --kill-after=5 "$1" apt-get "${own_apt[@]}" --error-on=any update -qq
}

# ---- Source packages ----
# Each is pinned by its upstream release and the SHA-256 of Debian's orig
# tarball of it, and taken in whatever Debian revision of that release the
# archive serves, Debian's patches applied by dpkg-source: Debian's next
# security update of it changes nothing a user must do. The tree is cached
# as <cache>/<package>/<release>/current (source_tree), so that clones
# pinning different releases keep a tree each. The archive is asked again
# for a newer revision once a day at most, whatever its answer, for
# ask_seconds at most: a network that drops every packet holds a setup that
# long once a day, and without an answer the cached tree serves.
ask_seconds=12

# source_tree <release folder>
#   The cached tree of a source package's release: <release folder>/current,
#   a link to the tree (land_tree). A cache filled before the trees had links
#   holds it as <release folder>/source: where the user may write, current
#   is made a link to it, the time of its last ask taken along, so that the
#   build reads it from the same path as before; elsewhere it is read as it
#   is.
source_tree() {
  local folder=$1
  if [[ ! -L $folder/current && -d $folder/source ]]; then
    if ! can_write "$folder"; then
      echo "$folder/source"
      return
    fi
    [[ ! -e $folder/source.checked ]] || touch -r "$folder/source.checked" "$folder/current.checked"
    # Another setup making the same link at once is as good.
    ln -s source "$folder/current" 2>/dev/null || true
  fi
  echo "$folder/current"
}

# source_is_current <tree>: a tree, asked for its revision less than a day ago.
source_is_current() {
  [[ -d $1 && -n $(find "$1.checked" -mmin -1440 2>/dev/null) ]]
}

# tree_revision <tree>: the Debian revision of the source tree <tree>, if any.
tree_revision() {
  [[ ! -f $1/debian/changelog ]] || sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p' "$1/debian/changelog"
}

# without_epoch <version>: a Debian version without its epoch, as the
# upstream release it starts with and the archive's file names have it.
without_epoch() { echo "${1#*:}"; }

# fetch_source <tree> <work> <package> <release> <orig SHA-256> <suite> <security suite>
#   The fetch of a pinned source package (for cached_fetch): asks the
#   archive for <suite> and <security suite> which Debian revisions of
#   <package> it serves, and unless the cached tree is the highest of
#   <release>, leaves that one as <work>/tree, its orig tarball checked
#   against <orig SHA-256>. Without an answer in time, or when the archive
#   serves no revision of the release, the cached tree stays, if there is
#   one; an ask that failed counts as the day's, and once one has failed
#   the setup asks no more (`archive_unreachable`).
fetch_source() {
  local tree=$1 work=$2 package=$3 release=$4 orig_sha256=$5 suite=$6 security=$7
  local cached
  cached=$(tree_revision "$tree")
  own_apt "$(dirname "$tree")/apt" "$suite" "$security"
  if [[ -n $cached ]]; then
    if [[ -n ${archive_unreachable:-} ]]; then
      echo "setup: the Debian archive could not be reached just now ($archive_unreachable); building the cached $package $cached" >&2
      as_writer touch "$tree.checked"
      return 0
    fi
    echo "setup: asking the Debian archive ($archive_tried) for a newer revision of $package $release than the" \
         "cached $cached, for ${ask_seconds} s at most (once a day; KORVEL_OFFLINE=1 skips it)"
    if ! read_lists "$ask_seconds"; then
      archive_unreachable=$archive_tried
      echo "setup: the Debian archive could not be reached ($archive_tried); building the cached $package $cached" >&2
      as_writer touch "$tree.checked"
      return 0
    fi
  else
    echo "setup: asking the Debian archive ($archive_tried) for the revisions of $package $release"
    if ! read_lists 0; then
      echo "setup: the Debian archive could not be reached ($archive_tried), and no $package $release" \
           "source is cached ($tree) to build instead" >&2
      exit 1
    fi
  fi

  local served version best=
  served=$(apt-cache "${own_apt[@]}" showsrc "$package" | sed -n 's/^Version: //p')
  for version in $served; do
    [[ $(without_epoch "$version") == "$release"-* ]] || continue
    if [[ -z $best ]] || dpkg --compare-versions "$version" gt "$best"; then best=$version; fi
  done
  if [[ -z $best ]]; then
    echo "setup: the Debian archive serves no revision of $package $release (it serves" \
         "${served//$'\n'/, }); the build pins $release in scripts/setup and its CMake file" >&2
    if [[ -n $cached ]]; then
      echo "setup: building the cached $package $cached" >&2
      as_writer touch "$tree.checked"
      return 0
    fi
    exit 1
  fi

  if [[ $best != "$cached" ]]; then
    echo "setup: fetching Debian's $package $best source package into $tree"
    download_folder "$work/download"
    (cd "$work/download" && as_writer apt-get "${own_apt[@]}" source -q --download-only "$package=$best")
    local orig
    orig=$(find "$work/download" -maxdepth 1 -name "${package}_*.orig.tar.*" | head -n 1)
    if [[ -z $orig ]] || ! echo "$orig_sha256  $orig" | sha256sum --check --status; then
      echo "setup: Debian's orig tarball of $package $best (${orig:-none downloaded}) is not the" \
           "release the build pins (SHA-256 $orig_sha256)" >&2
      exit 1
    fi
    as_writer dpkg-source -x "$work/download/${package}_$(without_epoch "$best").dsc" "$work/tree" >/dev/null
  fi
  as_writer touch "$tree.checked"
}
