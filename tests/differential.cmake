# Random whole-language programs against GNU as (bench/differential.py): a
# fixed slice of seeds, every image equal to the GNU twin's. The sanitizer
# build runs a smaller slice, so that the second assembly and the rest of the
# run are checked under ASan and UBSan too. Skipped when the GNU binutils for
# the 68HC12 are missing, except under CI.
if(CPU12ASM_SANITIZE)
  set(DIFFERENTIAL_PROGRAMS 100)
else()
  set(DIFFERENTIAL_PROGRAMS 500)
endif()
add_test(NAME differential_against_gnu
  COMMAND bash -c "if ! command -v m68hc11-as >/dev/null; then [ -n \"$CI\" ] && exit 1; exit 77; fi; exec '${Python3_EXECUTABLE}' '${PROJECT_SOURCE_DIR}/bench/differential.py' --programs ${DIFFERENTIAL_PROGRAMS} --seed 1 --jobs 2 --bin '$<TARGET_FILE:cpu12asm>'")
set_tests_properties(differential_against_gnu PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
# The same for the S12X (--cpu s12x): programs that switch to it, its
# instructions among the HCS12's, GNU as for the S12X (-mm9s12x).
add_test(NAME differential_s12x_against_gnu
  COMMAND bash -c "if ! command -v m68hc11-as >/dev/null; then [ -n \"$CI\" ] && exit 1; exit 77; fi; exec '${Python3_EXECUTABLE}' '${PROJECT_SOURCE_DIR}/bench/differential.py' --cpu s12x --programs ${DIFFERENTIAL_PROGRAMS} --seed 1 --jobs 2 --bin '$<TARGET_FILE:cpu12asm>'")
set_tests_properties(differential_s12x_against_gnu PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
