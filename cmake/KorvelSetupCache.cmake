# The cache outside any clone where scripts/setup fetches what the build
# compiles from Debian's source packages: KORVEL_CACHE_DIR, or
# /var/cache/korvel. Sets korvel_setup_cache.
if(DEFINED ENV{KORVEL_CACHE_DIR})
  set(korvel_setup_cache $ENV{KORVEL_CACHE_DIR})
else()
  set(korvel_setup_cache /var/cache/korvel)
endif()

# korvel_cached_source(<variable> <package> <release>)
#   Sets <variable> to the tree of Debian's source package <package> of
#   <release> in the cache, <cache>/<package>/<release>/current, resolved:
#   the setup lands a newer revision as a tree of its own and switches that
#   link to it in one rename, keeping the tree it left, so a build reads the
#   one tree it was configured with from start to end, and the next
#   configure takes the new one. A cache filled before the trees had links
#   holds its tree as <release>/source, read there.
function(korvel_cached_source variable package release)
  set(folder ${korvel_setup_cache}/${package}/${release})
  if(EXISTS ${folder}/current)
    file(REAL_PATH ${folder}/current tree)
  else()
    set(tree ${folder}/source)
  endif()
  set(${variable} ${tree} PARENT_SCOPE)
endfunction()
