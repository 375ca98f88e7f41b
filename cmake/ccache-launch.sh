#!/bin/sh
# ccache-launch.sh <ccache> <source tree> <compiler> <arguments...>
# Runs one compile through ccache with the tree-relative settings of
# KorvelCcache.cmake; a setting already in the environment wins.
#
# With KORVEL_JOB_CPU_LOG naming a file, the compile's processor time is
# appended to it as a line "<user s> <system s> <wall s> <tree> <object>"
# (scripts/measure-ci sets it; scripts/build-time --cpu reads it). Ninja's
# own log has only wall times, which other work on the machine can stretch
# many times over.
ccache=$1
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$2}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
shift 2
if [ -n "${KORVEL_JOB_CPU_LOG:-}" ] && [ -x /usr/bin/time ]; then
  object=
  previous=
  for argument in "$@"; do
    [ "$previous" = "-o" ] && object=$argument
    previous=$argument
  done
  exec /usr/bin/time -a -o "$KORVEL_JOB_CPU_LOG" -f "%U %S %e ${PWD##*/} ${object:-?}" "$ccache" "$@"
fi
exec "$ccache" "$@"
