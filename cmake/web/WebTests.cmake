# The web build's tests, all under node: GoogleTest from Debian's source (libgtest-dev ships it
# in /usr/src/googletest) built with emscripten, the navigation tests on the web backend, every
# scenario script through the node program, and scenarios whose final state must equal the
# desktop build's.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
# (It defines GTest::gtest and GTest::gtest_main itself.)
foreach(t gtest gtest_main)
  target_compile_options(${t} PRIVATE -Wno-error)
endforeach()

add_library(test_support STATIC ${CMAKE_SOURCE_DIR}/tests/support/TestWorld.cpp)
target_link_libraries(test_support PUBLIC engine_core engine_input GTest::gtest)

set(web_js "${MECHCITY_WEB_DIR}/src")
function(mechcity_web_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE test_support GTest::gtest_main ${T_LIBS})
  target_link_options(${name} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
    "--js-library=${web_js}/library-mechcity.js" "--pre-js=${web_js}/nav.js"
    "--pre-js=${CMAKE_BINARY_DIR}/web-js/node-defaults.js" "--pre-js=${web_js}/node-pre.js")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120
    ENVIRONMENT "MECHCITY_CONTENT_DIR=${CMAKE_SOURCE_DIR}/content")
endfunction()

# The same navigation tests as the desktop build's Recast & Detour pass.
set(nav_tests ${CMAKE_SOURCE_DIR}/tests/engine/nav)
mechcity_web_test(web_nav_tests LIBS engine_nav SOURCES
  ${nav_tests}/AgentTest.cpp ${nav_tests}/CacheTest.cpp ${nav_tests}/DebugViewTest.cpp
  ${nav_tests}/GeometryTest.cpp ${nav_tests}/QueryTest.cpp)

# The node program as the scenarios' game: content from the source tree.
set(MECHCITY_NODE /usr/bin/node)

# The page's own notices (log levels in the console, the upright hold, no WebGL 2).
add_test(NAME web.page.notices
  COMMAND ${MECHCITY_NODE} --test ${CMAKE_SOURCE_DIR}/web/test/page-notices.test.mjs)
set(MECHCITY_SCENARIO_GAME "${CMAKE_BINARY_DIR}/mechcity-node")
configure_file("${MECHCITY_WEB_DIR}/src/mechcity-node.in" "${MECHCITY_SCENARIO_GAME}" @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
  WORLD_EXECUTE)
add_subdirectory(${CMAKE_SOURCE_DIR}/tests/scenarios "${CMAKE_BINARY_DIR}/tests/scenarios")

# The same seed and input give the same game as the desktop build (its release preset's game,
# built first: `make test` does).
set(MECHCITY_DESKTOP_GAME "${CMAKE_SOURCE_DIR}/build/release/apps/mechcity/mechcity" CACHE FILEPATH
  "The desktop build's game the web build's results are compared with")
set(same "${CMAKE_SOURCE_DIR}/tests/web")
function(same_game name)
  add_test(NAME web.same_game.${name}
    COMMAND ${same}/same_game_as_desktop.sh ${MECHCITY_DESKTOP_GAME} ${MECHCITY_SCENARIO_GAME} ${ARGN})
  set_tests_properties(web.same_game.${name} PROPERTIES TIMEOUT 300)
endfunction()
# Levels whose life needs no navigation agents: the web build's agents run on another build of
# Detour (npm's @recast-navigation), whose crowd steering differs in the last centimetres, so
# levels with enemies are compared by their navigation tests instead, which both builds pass.
same_game(startup ${CMAKE_SOURCE_DIR}/tests/scenarios/frontend_fresh_install.txt)
same_game(level1_walk --args "--level 1" ${same}/walk_and_wait_in_level.txt)
same_game(level4_fight --args "--level 4" ${same}/fight_in_level.txt)
same_game(level16_walk --args "--level 16" ${same}/walk_and_wait_in_level.txt)
