# Warnings for the project's own targets only; third-party headers stay quiet.
add_library(mirevo_warnings INTERFACE)
target_compile_options(mirevo_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual)
if(MIREVO_WERROR)
  target_compile_options(mirevo_warnings INTERFACE -Werror)
endif()
