# QUILLMARK_SANITIZE builds everything under AddressSanitizer and UndefinedBehaviorSanitizer
# (scripts/test.sh does so in build-asan). Built with clang, the code also gets the coverage
# that libFuzzer steers by, and the fuzz targets of tests/fuzz are built beside the tests.
option(QUILLMARK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
set(QUILLMARK_FUZZ OFF)
set(QM_SANITIZER_ENV "")
if(QUILLMARK_SANITIZE)
  set(qm_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined
      -fno-omit-frame-pointer)
  add_compile_options(${qm_sanitize_flags})
  add_link_options(${qm_sanitize_flags})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-fsanitize=fuzzer-no-link)
    set(QUILLMARK_FUZZ ON)
  endif()
  # The environment of the sanitized program in the end-to-end tests. The slow unwinder
  # follows allocations through the system libraries, which keep no frame pointers, so the
  # suppressions can name their frames; reports go to files that e2e_sanitizer_reports reads.
  set(QM_SANITIZER_LOG_DIR ${PROJECT_BINARY_DIR}/sanitizer-reports)
  set(QM_SANITIZER_ENV
      "ASAN_OPTIONS=fast_unwind_on_malloc=0:detect_stack_use_after_return=1:log_path=${QM_SANITIZER_LOG_DIR}/asan"
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizers/lsan.supp:print_suppressions=0"
      "UBSAN_OPTIONS=print_stacktrace=1:suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizers/ubsan.supp:log_path=${QM_SANITIZER_LOG_DIR}/ubsan")
endif()
