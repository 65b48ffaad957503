# Writes OUTPUT, the source of kWindowModuleBuild (window_module.h): the first 16 hex digits of
# a SHA-256 of the files of SOURCES, whose contents alone make it, so that the same sources
# give the same build wherever they are built.
set(hashes "")
foreach(source IN LISTS SOURCES)
  file(SHA256 ${source} hash)
  string(APPEND hashes ${hash})
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING ${build} 0 16 build)
file(WRITE ${OUTPUT} "// Made by window_module_build.cmake.
#include \"frontends/window/window_module.h\"

namespace dji {

const char kWindowModuleBuild[] = \"${build}\";

}  // namespace dji
")
