# The sanitizer build: -DOX_SANITIZE=ON compiles and links every target of the tree
# with AddressSanitizer and UndefinedBehaviorSanitizer, every finding fatal (gcc or
# clang). `make test-sanitize` configures build-sanitize with it and runs the tests.
option(OX_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(OX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
if(OX_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # gcc's flow analysis under ASan's instrumentation takes members of the standard
  # library's own objects (std::function inside <regex>) for uninitialized: the normal
  # builds keep the warning.
  add_compile_options(-Wno-maybe-uninitialized)
endif()
