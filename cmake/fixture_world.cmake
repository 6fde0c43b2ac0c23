# The tests' fixture world, assembled in the build tree: the world of tests/data/mini_world with the
# program's own interface, gfx and localisation files (assets/world_interface), which the generated
# world plays with too. Tests, benchmarks and fuzz seeds read ENGINE_FIXTURE_WORLD.
set(ENGINE_FIXTURE_WORLD ${CMAKE_BINARY_DIR}/fixture_world/mini_world)
file(GLOB_RECURSE fixture_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/data/mini_world/*
  ${PROJECT_SOURCE_DIR}/assets/world_interface/*)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/fixture_world/assembled.stamp
  COMMAND ${CMAKE_COMMAND} -DWORLD=${PROJECT_SOURCE_DIR}/tests/data/mini_world
    -DINTERFACE=${PROJECT_SOURCE_DIR}/assets/world_interface -DOUT=${ENGINE_FIXTURE_WORLD}
    -P ${PROJECT_SOURCE_DIR}/cmake/assemble_fixture_world.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/fixture_world/assembled.stamp
  DEPENDS ${fixture_sources} ${PROJECT_SOURCE_DIR}/cmake/assemble_fixture_world.cmake
  COMMENT "Assembling the fixture world")
add_custom_target(fixture_world DEPENDS ${CMAKE_BINARY_DIR}/fixture_world/assembled.stamp)
