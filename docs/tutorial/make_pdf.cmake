# Typesets the tutorial: groff -ms -Tpdf SOURCE > OUTPUT, written beside the
# output first and renamed into place when complete. The document date is
# fixed so that the same source always gives the same bytes.
set(ENV{SOURCE_DATE_EPOCH} 1796083200)
get_filename_component(source_dir ${SOURCE} DIRECTORY)
set(partial ${OUTPUT}.partial)
execute_process(
  COMMAND ${GROFF} -ms -Tpdf -P-pa4 -dpaper=a4 ${SOURCE}
  WORKING_DIRECTORY ${source_dir}
  OUTPUT_FILE ${partial}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${partial})
  message(FATAL_ERROR "groff failed (${result}) on ${SOURCE}")
endif()
file(RENAME ${partial} ${OUTPUT})
