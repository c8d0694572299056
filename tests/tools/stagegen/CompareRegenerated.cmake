# Runs stagegen into OUT and compares every zone file with the committed one.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${STAGEGEN} --out ${OUT} RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "stagegen failed with ${status}")
endif()
foreach(name StageDataEasy.csv StageDataNormal.csv StageDataHard.csv)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name} ${ASSETS}/${name}
    RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${name} differs from the committed ${ASSETS}/${name}; regenerate with: "
                        "build/tools/stagegen --out assets --plot docs/stage-difficulty.png")
  endif()
endforeach()
