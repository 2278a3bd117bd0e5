# The listing's bytes agree with the S-record image on every test program.
add_test(NAME listing_agrees_with_image
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/listing/agree.py $<TARGET_FILE:cpu12asm>
          ${CMAKE_CURRENT_SOURCE_DIR}/programs/monitor ${CMAKE_CURRENT_SOURCE_DIR}/programs/records
          ${CMAKE_CURRENT_SOURCE_DIR}/programs/misread ${CMAKE_CURRENT_SOURCE_DIR}/programs/courselab
          ${CMAKE_CURRENT_SOURCE_DIR}/programs/pcrel ${CMAKE_CURRENT_SOURCE_DIR}/programs/cwstyle
          ${CMAKE_CURRENT_SOURCE_DIR}/programs/boardlab ${PROJECT_SOURCE_DIR}/examples
          ${CMAKE_CURRENT_SOURCE_DIR}/golden/listing ${CMAKE_CURRENT_SOURCE_DIR}/golden/multi_file
          ${CMAKE_CURRENT_SOURCE_DIR}/golden/references ${CMAKE_CURRENT_SOURCE_DIR}/golden/equ_values)
