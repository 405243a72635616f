# The libraries a batch decode spends its time in, built at -O3 in the
# optimised builds: it unrolls and vectorises their byte loops, which takes
# some 6 % off the time of `mirevo-cli decode`. Debug and sanitizer builds keep
# their own level.
add_library(mirevo_hot_path INTERFACE)
target_compile_options(mirevo_hot_path INTERFACE $<$<CONFIG:Release,RelWithDebInfo>:-O3>)
