# The project's version reaches the code through one generated header
# (#include "mirevo_version.h", target mirevo_version); the data files take it
# and MIREVO_RELEASE_DATE through configure_file.
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${PROJECT_BINARY_DIR}/generated/mirevo_version.h @ONLY)
add_library(mirevo_version INTERFACE)
target_include_directories(mirevo_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
