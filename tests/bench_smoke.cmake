# Smoke run of the benchmark: a generated 10k-line program must assemble
# without any diagnostic and give the same image as GNU as (when installed).
add_test(NAME bench_smoke
  COMMAND bash ${PROJECT_SOURCE_DIR}/bench/run.sh --smoke
          --bin $<TARGET_FILE:cpu12asm> --out ${CMAKE_CURRENT_BINARY_DIR}/bench_smoke)
set_tests_properties(bench_smoke PROPERTIES TIMEOUT 120 LABELS bench)
