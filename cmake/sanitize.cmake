# The sanitizer build: -DOX_SANITIZE=ON compiles and links every target of the tree
# with AddressSanitizer and UndefinedBehaviorSanitizer, every finding fatal (gcc or
# clang). `make test-sanitize` configures build-sanitize with it and runs the tests.
option(OX_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(OX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
