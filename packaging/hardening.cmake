# The hardening Debian builds its packages with (dpkg-buildflags with hardening=+all on
# amd64): fortified C library calls, stack protector and stack-clash probes, control-flow
# protection, a position-independent executable and a read-only relocation table resolved
# at start-up. On by default except in Debug builds, where _FORTIFY_SOURCE has no optimiser
# to work with and the sanitizers do the checking. Included from the top CMakeLists.txt
# before any target.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(datora_hardening_default OFF)
else()
  set(datora_hardening_default ON)
endif()
option(DATORA_HARDENING "Build with the distribution's hardening flags" ${datora_hardening_default})

if(DATORA_HARDENING)
  add_compile_definitions(_FORTIFY_SOURCE=2)
  add_compile_options(-Wformat -Werror=format-security)
  foreach(flag IN ITEMS -fstack-protector-strong -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "DATORA_HAS${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag})
      add_compile_options(${flag})
    endif()
  endforeach()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
