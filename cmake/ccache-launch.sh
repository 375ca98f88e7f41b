#!/bin/sh
# ccache-launch.sh <ccache> <source tree> <compiler> <arguments...>
# Runs one compile through ccache with the tree-relative settings of
# KorvelCcache.cmake; a setting already in the environment wins.
ccache=$1
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$2}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
shift 2
exec "$ccache" "$@"
