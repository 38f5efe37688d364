# Writes the service worker sw.js from sw.js.in: its cache is named for a hash of the page's
# files, so that every build that changes one of them replaces the cache.
#   cmake -DDIR=build-web -DTEMPLATE=web/sw.js.in -DFILES=index.html,page.js,... -P service_worker.cmake
string(REPLACE "," ";" FILES "${FILES}")
set(contents "")
set(listed "\"./\"")
foreach(file IN LISTS FILES)
  file(SHA256 ${DIR}/${file} hash)
  string(APPEND contents "${file}:${hash}\n")
  string(APPEND listed ", \"${file}\"")
endforeach()
string(SHA256 build "${contents}")
string(SUBSTRING "${build}" 0 16 BUILD)
set(FILES "${listed}")
configure_file(${TEMPLATE} ${DIR}/sw.js @ONLY)
