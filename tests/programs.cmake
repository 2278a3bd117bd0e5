# Whole programs written as their authors write CPU12 code (register includes
# with BASE+offset equates, dc.b strings, ds buffers, bra *, ifdef), each with
# a twin for GNU as: cpu12asm's image must equal the GNU image byte for byte.
# Skipped when the GNU binutils for the 68HC12 are missing, except under CI.
add_test(NAME programs_against_gnu
  COMMAND bash -c "if ! command -v m68hc11-as >/dev/null; then [ -n \"$CI\" ] && exit 1; exit 77; fi; rm -rf '${CMAKE_CURRENT_BINARY_DIR}/programs' && cp -r '${CMAKE_CURRENT_SOURCE_DIR}/programs' '${CMAKE_CURRENT_BINARY_DIR}/programs' && bash '${CMAKE_CURRENT_BINARY_DIR}/programs/check.sh' --bin '$<TARGET_FILE:cpu12asm>'")
set_tests_properties(programs_against_gnu PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
