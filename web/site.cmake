# Assembles the site folder (cmake -DSITE=... -DWEB=... -P site.cmake): copies the page, the
# manifest and the icons beside the program and the packages, then writes the service worker
# with the list of every file and a cache name made from their contents, so that a new build
# is a new cache and an unchanged one keeps its cache.
file(MAKE_DIRECTORY ${SITE}/icons)
file(GLOB pages ${WEB}/*.html ${WEB}/*.webmanifest ${WEB}/*.css)
file(COPY ${pages} DESTINATION ${SITE})
file(GLOB icons ${WEB}/icons/*.png)
file(COPY ${icons} DESTINATION ${SITE}/icons)

file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(digest "")
set(list "")
foreach(f IN LISTS files)
  file(SHA256 ${SITE}/${f} h)
  string(APPEND digest "${f} ${h}\n")
  string(APPEND list "  './${f}',\n")
endforeach()
string(SHA256 build_hash "${digest}")
string(SUBSTRING ${build_hash} 0 16 QUILLON_BUILD_HASH)
set(QUILLON_BUILD_FILES "${list}")
configure_file(${WEB}/sw.js ${SITE}/sw.js @ONLY)
