# The WebAssembly build (emscripten): the same targets as the native build, with the
# libraries taken from the web library cache that scripts/web/build-libs.sh fills, and the web
# backends compiled instead of the curl client. Configured by scripts/web.sh.
set(TK_WEB_PREFIX "" CACHE PATH "Prefix of the emscripten-built libraries (scripts/web/build-libs.sh)")
if(NOT EXISTS "${TK_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "TK_WEB_PREFIX must name the web library cache; run scripts/web.sh")
endif()
set(TK_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(TK_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(TK_BUILD_SERVICE OFF CACHE BOOL "" FORCE)
# The files packed into the site's data file, as the app sees them (scripts/web.sh stages them).
set(TK_WEB_ASSETS "" CACHE PATH "Staged folder packed as the web app's file system")
set(TK_EXCLUDED_SOURCES "/net/(http_client|curl_library|polling_live_stream)\\.cpp$|/services/espeak_[^/]*\\.cpp$")

# Wasm exceptions: smaller and faster than emscripten's JavaScript ones (Chrome 95, Firefox
# 100, Safari 15.2).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# libc++ 13 has only <experimental/coroutine>: a <coroutine> that brings it into std.
include_directories(SYSTEM ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/routine/web_std)

function(tk_web_import name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs ${TK_WEB_PREFIX}/lib/lib${lib}.a)
  endforeach()
  # Full paths: emcc maps -lSDL2_mixer to its downloading port.
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_INCLUDE_DIRECTORIES "${TK_WEB_PREFIX}/include;${TK_WEB_PREFIX}/include/SDL2")
endfunction()
tk_web_import(PkgConfig::SDL2 SDL2_ttf freetype SDL2_image SDL2_mixer SDL2)
tk_web_import(PkgConfig::SQLITE sqlite3)
tk_web_import(PkgConfig::QRENCODE qrencode)
tk_web_import(pugixml::pugixml pugixml)
tk_web_import(PkgConfig::CURL)
tk_web_import(Threads::Threads)
# Debian's nlohmann-json package config adds -isystem /usr/include, which brings glibc's
# headers in: its headers alone, copied.
file(COPY /usr/include/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/web-include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/web-include)

# The page's runtime: its own index.html loads tallykeep.js (emcc 3.1.6 crashes writing .html
# at -O1 and above).
set(TK_WEB_DIR ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/backend/web)
function(tk_web_site target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sTOTAL_STACK=1048576
    -sMODULARIZE=1 -sEXPORT_NAME=TallykeepModule -sEXIT_RUNTIME=0 "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    -lidbfs.js -sFORCE_FILESYSTEM=1
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall','UTF8ToString','stringToUTF8','lengthBytesUTF8']"
    # SDL2's audio and timers call these; only emscripten's own SDL2 port would add them (a
    # file, because the shell would expand their "$").
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${TK_WEB_DIR}/sdl_library_funcs.json
    --pre-js ${TK_WEB_DIR}/pre.js
    # A second --pre-js would be folded into the first by CMake's de-duplication.
    "SHELL:--pre-js ${TK_WEB_DIR}/user_files.js"
    --preload-file ${TK_WEB_ASSETS}@/)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${TK_WEB_DIR}/pre.js ${TK_WEB_DIR}/user_files.js ${TK_WEB_ASSETS}/.stamp)
  # main's frame has no clean-ups, so the main loop's unwind into the browser's event loop
  # (a JavaScript throw that wasm exceptions would catch) leaves the backend alive.
  set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/src/app/main.cpp PROPERTIES
    COMPILE_OPTIONS -fno-exceptions SKIP_PRECOMPILE_HEADERS ON)
endfunction()
