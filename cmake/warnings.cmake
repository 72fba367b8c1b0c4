# One place for the compiler flags every target of ours shares.
add_library(mergeshot_flags INTERFACE)
target_compile_options(mergeshot_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wimplicit-fallthrough)
if(MERGESHOT_WERROR)
  target_compile_options(mergeshot_flags INTERFACE -Werror)
endif()
if(MERGESHOT_CHECKED)
  target_compile_definitions(mergeshot_flags INTERFACE MERGESHOT_CHECKED=1)
endif()
if(MERGESHOT_SANITIZE)
  target_compile_options(mergeshot_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
  target_link_options(mergeshot_flags INTERFACE -fsanitize=address,undefined)
endif()
if(MERGESHOT_FUZZ)
  # Every library is instrumented for coverage; only the fuzz targets link libFuzzer's main.
  target_compile_options(mergeshot_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                   -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(mergeshot_flags INTERFACE -fsanitize=address,undefined)
endif()
