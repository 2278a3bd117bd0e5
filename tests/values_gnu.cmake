# The value rows (truncated data, the 16-bit range of addresses and operands)
# against GNU as: each case's outcome for both assemblers, and the bytes where
# both warn. Skipped when the binutils are missing, except under CI.
add_test(NAME values_against_gnu
  COMMAND bash -c "if ! command -v m68hc11-as >/dev/null; then [ -n \"$CI\" ] && exit 1; exit 77; fi; exec '${Python3_EXECUTABLE}' '${CMAKE_CURRENT_SOURCE_DIR}/values_gnu/check.py' --bin '$<TARGET_FILE:cpu12asm>'")
set_tests_properties(values_against_gnu PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
