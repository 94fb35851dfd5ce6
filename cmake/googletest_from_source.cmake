# GoogleTest for a cross build: Debian ships its sources, not Windows libraries, so it is built
# with the project. Its targets carry the GTest:: names the tests link.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
