# The cache outside any clone where scripts/setup fetches what the build
# compiles from Debian's source packages: KORVEL_CACHE_DIR, or
# /var/cache/korvel. Sets korvel_setup_cache.
if(DEFINED ENV{KORVEL_CACHE_DIR})
  set(korvel_setup_cache $ENV{KORVEL_CACHE_DIR})
else()
  set(korvel_setup_cache /var/cache/korvel)
endif()
