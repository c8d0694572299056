# Runs stagegen into OUT and compares every file with the committed one.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${STAGEGEN} --out ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "stagegen failed with ${status}")
endif()
foreach(pair "StageDataEasy.csv;${ASSETS}" "StageDataNormal.csv;${ASSETS}" "StageDataHard.csv;${ASSETS}"
             "stage-metrics.csv;${DOCS}")
  list(GET pair 0 name)
  list(GET pair 1 dir)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name} ${dir}/${name} RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${name} differs from the committed ${dir}/${name}; regenerate with: "
                        "build/tools/stagegen --out assets --metrics docs/stage-metrics.csv --plot docs/stage-difficulty.png")
  endif()
endforeach()
