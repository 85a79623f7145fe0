# The hostile-input builds. Both instrument everything (JUCE, our code, the tests)
# so that a fault inside JUCE reached from our code is seen too.
#
# PELTO_SANITIZE_ADDRESS: AddressSanitizer and UndefinedBehaviorSanitizer, with
# JUCE's assertions and leak detector on (a debug JUCE, without -O0's slowness).
# The test main turns every JUCE assertion into a test failure.
#
# PELTO_FUZZ: the libFuzzer harnesses of fuzz/ (clang only), on top of the above.
option(PELTO_SANITIZE_ADDRESS "Build with AddressSanitizer, UBSan and JUCE's assertions and leak detector" OFF)
option(PELTO_FUZZ "Build the libFuzzer harnesses in fuzz/ (clang, implies PELTO_SANITIZE_ADDRESS)" OFF)

if(PELTO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "PELTO_FUZZ needs clang: -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
  endif()
  set(PELTO_SANITIZE_ADDRESS ON)
  # Coverage feedback everywhere; only the harnesses link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(PELTO_SANITIZE_ADDRESS)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g1)
  add_link_options(-fsanitize=address,undefined)
  # _DEBUG makes JUCE_DEBUG 1 even beside a build type's NDEBUG; assertions go to
  # the current juce::Logger, where the test main and the harnesses catch them.
  add_compile_definitions(_DEBUG=1 JUCE_LOG_ASSERTIONS=1)
endif()
