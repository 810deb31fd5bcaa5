# Typesets the tutorial twice into WORK and checks that it is a PDF and that
# both runs gave the same bytes.
file(MAKE_DIRECTORY ${WORK})
foreach(run a b)
  execute_process(COMMAND ${CMAKE_COMMAND} -DGROFF=${GROFF} -DSOURCE=${SOURCE} -DOUTPUT=${WORK}/${run}.pdf
                          -P ${CMAKE_CURRENT_LIST_DIR}/make_pdf.cmake
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "typesetting failed")
  endif()
endforeach()
file(READ ${WORK}/a.pdf head LIMIT 5 HEX)
if(NOT head STREQUAL "255044462d")  # "%PDF-"
  message(FATAL_ERROR "not a PDF: ${head}")
endif()
file(SHA256 ${WORK}/a.pdf first)
file(SHA256 ${WORK}/b.pdf second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "two runs gave different PDFs")
endif()
message(STATUS "tutorial: a PDF, the same bytes from both runs")
