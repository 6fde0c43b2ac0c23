# cmake -DWORLD=<world> -DINTERFACE=<interface files> -DOUT=<folder> -P assemble_fixture_world.cmake
# Writes OUT afresh (a file removed from either source goes from it too): WORLD's files, then the
# interface files' folders merged into it.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(COPY ${WORLD}/ DESTINATION ${OUT})
file(COPY ${INTERFACE}/ DESTINATION ${OUT})
