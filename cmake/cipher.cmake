# The value cipher's password, salt and initialisation vector come from the build configuration,
# never from the source tree: QUORVIK_CIPHER_FILE names a CMake file that sets
# QUORVIK_AES_PASSWORD, QUORVIK_AES_SALT and QUORVIK_AES_INITVECTOR (cmake/cipher.placeholder.cmake
# is the placeholder set that tests and desktop builds use). The values are written as bytes into
# a header in the build folder and are never printed.
set(QUORVIK_CIPHER_FILE "${PROJECT_SOURCE_DIR}/cmake/cipher.placeholder.cmake" CACHE FILEPATH
    "CMake file with the value cipher's settings (the stored data's values for release builds)")

function(quorvik_cipher_header target)
  if(NOT EXISTS "${QUORVIK_CIPHER_FILE}")
    message(FATAL_ERROR "QUORVIK_CIPHER_FILE does not exist: ${QUORVIK_CIPHER_FILE}")
  endif()
  set(QUORVIK_CIPHER_PLACEHOLDER OFF)
  include("${QUORVIK_CIPHER_FILE}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${QUORVIK_CIPHER_FILE}")
  foreach(var QUORVIK_AES_PASSWORD QUORVIK_AES_SALT QUORVIK_AES_INITVECTOR)
    if("${${var}}" STREQUAL "")
      message(FATAL_ERROR "${QUORVIK_CIPHER_FILE} sets no ${var}")
    endif()
  endforeach()
  string(LENGTH "${QUORVIK_AES_INITVECTOR}" iv_length)
  if(NOT iv_length EQUAL 16)
    message(FATAL_ERROR "QUORVIK_AES_INITVECTOR in ${QUORVIK_CIPHER_FILE} must be 16 characters (one cipher block)")
  endif()
  set(body "")
  foreach(pair "PASSWORD;QUORVIK_AES_PASSWORD" "SALT;QUORVIK_AES_SALT" "INITVECTOR;QUORVIK_AES_INITVECTOR")
    list(GET pair 0 name)
    list(GET pair 1 var)
    string(HEX "${${var}}" hex)
    string(REGEX REPLACE "(..)" "0x\\1," bytes "${hex}")
    string(APPEND body "inline constexpr unsigned char k${name}[] = {${bytes}};\n")
  endforeach()
  if(QUORVIK_CIPHER_PLACEHOLDER)
    set(placeholder true)
  else()
    set(placeholder false)
  endif()
  set(dir "${PROJECT_BINARY_DIR}/generated/${target}")
  file(CONFIGURE OUTPUT "${dir}/cipher_values.h" CONTENT
"// Made by cmake/cipher.cmake from the build configuration; not a source file.
#pragma once
namespace Quorvik::Cryptography::BuildValues {
inline constexpr bool kPlaceholder = ${placeholder};
${body}}
" @ONLY)
  target_include_directories(${target} PRIVATE "${dir}")
endfunction()
