# Client code of a Wayland protocol, written by wayland-scanner from the
# protocol's description at build time: an object library `name` whose users
# include <base>-client-protocol.h.
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET GLOBAL wayland-client)

function(mirevo_wayland_protocol name xml)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name})
  get_filename_component(base ${xml} NAME_WE)
  add_custom_command(
    OUTPUT ${out}/${base}-client-protocol.h ${out}/${base}-protocol.c
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${out}/${base}-client-protocol.h
    COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${out}/${base}-protocol.c
    DEPENDS ${xml}
    COMMENT "Writing the ${base} protocol's client code"
    VERBATIM)
  add_library(${name} OBJECT ${out}/${base}-protocol.c ${out}/${base}-client-protocol.h)
  # Written by the scanner in its own style: kept out of the checks.
  target_include_directories(${name} SYSTEM PUBLIC ${out})
  target_link_libraries(${name} PUBLIC PkgConfig::WAYLAND_CLIENT)
endfunction()
