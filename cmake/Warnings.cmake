# Compiler warnings on our own targets only (never on GoogleTest or other sources built with us),
# as errors unless -DCONFIGUTIL_WERROR=OFF.
function(configutil_warnings target)
  if(MSVC)
    # /utf-8: the sources are UTF-8 and their Russian texts must stay UTF-8 in the program.
    target_compile_options(${target} PRIVATE /W4 /utf-8 $<$<BOOL:${CONFIGUTIL_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra
                                             $<$<BOOL:${CONFIGUTIL_WERROR}>:-Werror>)
  endif()
  target_compile_features(${target} PUBLIC cxx_std_17)
endfunction()
