# Address and undefined-behaviour sanitizers for every target of the build.
if(VLUP_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Fuzz builds: the libraries carry the coverage instrumentation that guides libFuzzer (the fuzz
# programs themselves add -fsanitize=fuzzer), so that the parsers inside them are explored.
if(VLUP_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
