# Measures the committed zone files with stagecheck into OUT and compares with the docs' table.
get_filename_component(out_dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${out_dir})
execute_process(
  COMMAND ${STAGECHECK} --metrics ${OUT}
    ${ASSETS}/StageDataEasy.csv ${ASSETS}/StageDataNormal.csv ${ASSETS}/StageDataHard.csv
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "stagecheck --metrics failed with ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${DOCS}/stage-metrics.csv
  RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "docs/stage-metrics.csv differs from what stagecheck measures on the "
                      "committed stage files; measure again with: build/tools/stagecheck "
                      "--metrics docs/stage-metrics.csv assets/StageDataEasy.csv "
                      "assets/StageDataNormal.csv assets/StageDataHard.csv")
endif()
