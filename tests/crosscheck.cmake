# Every encoding of the instruction set, checked against the GNU disassembler
# for the 68HC12 (binutils-m68hc1x). Skipped when the binutils are missing,
# except under CI, where it fails.
add_test(NAME crosscheck_disassembler
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/crosscheck/check.py
          --asm $<TARGET_FILE:cpu12asm>
          --table ${PROJECT_SOURCE_DIR}/src/tables/opcode_tables.cpp
          --work ${CMAKE_CURRENT_BINARY_DIR}/crosscheck)
set_tests_properties(crosscheck_disassembler PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
