# The protections Debian builds its own packages with (dpkg-buildflags): stack
# protection, checked buffer functions where the optimiser allows them, and a
# relocation table that is read-only once the program has started.
add_compile_options(-fstack-protector-strong -fstack-clash-protection)
add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
add_link_options(LINKER:-z,relro LINKER:-z,now)
