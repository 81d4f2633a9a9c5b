# Warnings for our own targets (not for third-party code).
function(vlup_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wcast-align -Wunused -Woverloaded-virtual)
  if(VLUP_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
