# Strict warnings for our own targets only; third-party headers come in as SYSTEM.
function(larkspan_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic
    -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual
    -Wimplicit-fallthrough)
  if(LARKSPAN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
