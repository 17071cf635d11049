# The web build: the same game compiled to WebAssembly by Debian's emscripten, for a phone's
# browser (WebGL 2, touch) and for node (the headless harness and the tests). Included by the
# top-level CMakeLists.txt in place of the desktop's package lookups.
#
# Bullet, SDL2 and FreeType come from scripts/web-deps.sh (built from Debian's source packages,
# cached outside the clone); the header-only libraries are the machine's own Debian headers;
# OpenAL and OpenGL ES are emscripten's; navigation is npm's @recast-navigation (web/).

set(MECHCITY_WEB_DEPS "" CACHE PATH "Prefix of the web libraries (scripts/web-deps.sh prints it)")
if(NOT MECHCITY_WEB_DEPS OR NOT EXISTS "${MECHCITY_WEB_DEPS}/.complete")
  message(STATUS "web: building or finding the web libraries (scripts/web-deps.sh)")
  # Its progress shows as it goes; on a failure its own last lines say why (a missing package or
  # source entry, a failed download, a library that did not build).
  execute_process(COMMAND bash "${CMAKE_SOURCE_DIR}/scripts/web-deps.sh"
    OUTPUT_VARIABLE deps_prefix ERROR_VARIABLE deps_log ECHO_ERROR_VARIABLE
    RESULT_VARIABLE deps_rc OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT deps_rc EQUAL 0)
    file(WRITE "${CMAKE_BINARY_DIR}/web-deps.log" "${deps_log}")
    # Indented, the lines stand as the script wrote them.
    execute_process(COMMAND tail -n 12 "${CMAKE_BINARY_DIR}/web-deps.log" COMMAND sed "s/^/  /"
      OUTPUT_VARIABLE deps_tail)
    message(FATAL_ERROR "web: scripts/web-deps.sh failed (exit ${deps_rc}); its last lines "
                        "(all of them in ${CMAKE_BINARY_DIR}/web-deps.log):\n${deps_tail}")
  endif()
  set(MECHCITY_WEB_DEPS "${deps_prefix}" CACHE PATH "Prefix of the web libraries" FORCE)
endif()

set(MECHCITY_WEB_NODE_MODULES "${CMAKE_SOURCE_DIR}/web/node_modules")
if(NOT EXISTS "${MECHCITY_WEB_NODE_MODULES}/@recast-navigation/core")
  message(FATAL_ERROR "web: web/node_modules is missing; run scripts/setup-web.sh")
endif()

# Header-only libraries: Debian's headers, each folder on its own (never all of /usr/include,
# whose C library headers are not emscripten's).
set(host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${host_headers}")
foreach(dir nlohmann glm CLI tweeny stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "web: /usr/include/${dir} is missing; run scripts/setup.sh")
  endif()
  if(NOT EXISTS "${host_headers}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${host_headers}/${dir}" SYMBOLIC)
  endif()
endforeach()
# tinygltf is a single header of its own.
if(NOT EXISTS "${host_headers}/tiny_gltf.h")
  file(CREATE_LINK "/usr/include/tiny_gltf.h" "${host_headers}/tiny_gltf.h" SYMBOLIC)
endif()
foreach(target glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${host_headers}")
endforeach()
# The browser has no threads here (no SharedArrayBuffer without cross-origin isolation).
add_library(Threads::Threads INTERFACE IMPORTED)
set(TWEENY_INCLUDE_DIR "${host_headers}" CACHE PATH "tweeny headers" FORCE)

# pkg-config finds the web libraries and the stand-ins for what emscripten brings itself.
set(web_pc "${CMAKE_BINARY_DIR}/web-pkgconfig")
file(MAKE_DIRECTORY "${web_pc}")
file(WRITE "${web_pc}/openal.pc" "Name: openal\nDescription: emscripten's OpenAL on Web Audio\nVersion: 1.1\nLibs: -lopenal\nCflags:\n")
file(WRITE "${web_pc}/epoxy.pc" "Name: epoxy\nDescription: OpenGL ES 3.0 on WebGL 2, linked directly\nVersion: 1.5\nLibs:\nCflags: -I${CMAKE_SOURCE_DIR}/cmake/web/include\n")
set(ENV{PKG_CONFIG_LIBDIR} "${MECHCITY_WEB_DEPS}/lib/pkgconfig:${web_pc}")
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_USE_CMAKE_PREFIX_PATH OFF)
# The toolchain looks for libraries only under its roots: the web libraries' prefix is one.
list(APPEND CMAKE_FIND_ROOT_PATH "${MECHCITY_WEB_DEPS}")
find_package(PkgConfig REQUIRED)

# C++ exceptions are caught (content files report their errors through them). libc++ 13's
# coroutines are std::experimental's, which clang 14 accepts with a deprecation note
# (engine/core/Coroutine.h).
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# Where the page finds its files: content and fonts are packed into the page's data file at
# these paths; node runs read the same paths from the disk (MECHCITY_CONTENT_DIR overrides).
set(MECHCITY_WEB_CONTENT_DIR "/content")
set(MECHCITY_WEB_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

set(MECHCITY_WEB_DIR "${CMAKE_SOURCE_DIR}/web")

configure_file("${MECHCITY_WEB_DIR}/src/node-defaults.js.in" "${CMAKE_BINARY_DIR}/web-js/node-defaults.js" @ONLY)

# The game's two web programs from the same sources:
#   <name>       node, with the disk as its file system: the harness, scenarios and state dumps
#   <name>-page  the browser page's program, with its content packed beside it in page-build/;
#                page/ is what is served: those files named by their content (web/hash-page.mjs)
function(mechcity_web_programs name)
  get_target_property(sources ${name} SOURCES)
  get_target_property(libs ${name} LINK_LIBRARIES)
  get_target_property(src_dir ${name} SOURCE_DIR)
  set(js "${MECHCITY_WEB_DIR}/src")
  set(hooks "${CMAKE_SOURCE_DIR}/engine/app/BrowserHooks.cpp")
  set(exported -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,UTF8ToString,HEAPF32
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free)

  target_sources(${name} PRIVATE ${hooks})
  target_link_options(${name} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
    ${exported} "--js-library=${js}/library-mechcity.js" "--pre-js=${js}/nav.js"
    "--pre-js=${CMAKE_BINARY_DIR}/web-js/node-defaults.js" "--pre-js=${js}/node-pre.js")
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS "${js}/library-mechcity.js"
    "${js}/nav.js" "${js}/node-pre.js" "${CMAKE_BINARY_DIR}/web-js/node-defaults.js")

  set(page ${name}-page)
  list(TRANSFORM sources PREPEND "${src_dir}/")
  add_executable(${page} ${sources} ${hooks})
  target_link_libraries(${page} PRIVATE ${libs})
  set(page_dir "${CMAKE_BINARY_DIR}/page-build")
  set_target_properties(${page} PROPERTIES OUTPUT_NAME ${name} RUNTIME_OUTPUT_DIRECTORY "${page_dir}")
  set(preload "--preload-file=${CMAKE_SOURCE_DIR}/content@${MECHCITY_WEB_CONTENT_DIR}")
  foreach(font ${MECHCITY_WEB_FONTS})
    list(APPEND preload "--preload-file=${font}@${font}")
  endforeach()
  target_link_options(${page} PRIVATE -sENVIRONMENT=web -sEXIT_RUNTIME=0 -lidbfs.js ${exported}
    "--js-library=${js}/library-mechcity.js" "--pre-js=${js}/nav.js" "--pre-js=${js}/page-pre.js"
    ${preload})
  file(GLOB_RECURSE content_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
  set_property(TARGET ${page} APPEND PROPERTY LINK_DEPENDS "${js}/library-mechcity.js"
    "${js}/nav.js" "${js}/page-pre.js" ${content_files})

  # The page around the program, and Recast's module beside it.
  set(recast "${MECHCITY_WEB_NODE_MODULES}/@recast-navigation")
  file(GLOB page_files CONFIGURE_DEPENDS "${MECHCITY_WEB_DIR}/page/*")
  add_custom_command(OUTPUT "${page_dir}/index.html"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${page_dir}/recast/core" "${page_dir}/recast/wasm"
    COMMAND ${CMAKE_COMMAND} -E copy ${page_files} "${page_dir}"
    COMMAND ${CMAKE_COMMAND} -E copy "${recast}/core/dist/index.mjs" "${page_dir}/recast/core/"
    COMMAND ${CMAKE_COMMAND} -E copy "${recast}/wasm/dist/recast-navigation.wasm.js"
      "${recast}/wasm/dist/recast-navigation.wasm.wasm" "${page_dir}/recast/wasm/"
    DEPENDS ${page_files} "${recast}/core/dist/index.mjs"
      "${recast}/wasm/dist/recast-navigation.wasm.wasm"
    COMMENT "web: the page and Recast's module")
  add_custom_target(${name}-page-files ALL DEPENDS "${page_dir}/index.html")
  add_dependencies(${page} ${name}-page-files)

  # The served page, each build: quick (it hashes a few megabytes).
  add_custom_target(${name}-page-served ALL
    COMMAND node "${MECHCITY_WEB_DIR}/hash-page.mjs" "${page_dir}" "${CMAKE_BINARY_DIR}/page"
    DEPENDS "${MECHCITY_WEB_DIR}/hash-page.mjs"
    COMMENT "web: the served page, its files named by their content"
    VERBATIM)
  add_dependencies(${name}-page-served ${page})
endfunction()
