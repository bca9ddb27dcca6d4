# Build settings that reach the code through a header generated in the build tree.
# Their values are never committed.
set(TAVLO_APP_KEY "" CACHE STRING "25-character app key sent as X-App-Auth ([A-Za-z0-9_])")
set(TAVLO_APP_KEY_FILE "" CACHE FILEPATH
    "File holding the app key, read at configure time (keeps the key out of the cache and logs)")
set(TAVLO_API_HOST "api.tavlo.example" CACHE STRING "host[:port] of the price service")
set(TAVLO_WEB_HOST "tavlo.example" CACHE STRING "host[:port] of the product's website and contact service")
set(TAVLO_EXTRA_CA_FILE "" CACHE FILEPATH "Optional PEM file trusted in addition to the system's anchors")

set(_tavlo_key "${TAVLO_APP_KEY}")
set(_tavlo_key_generated OFF)
if(NOT TAVLO_APP_KEY_FILE STREQUAL "")
    if(NOT _tavlo_key STREQUAL "")
        message(FATAL_ERROR "Set TAVLO_APP_KEY or TAVLO_APP_KEY_FILE, not both")
    endif()
    if(NOT EXISTS "${TAVLO_APP_KEY_FILE}")
        message(FATAL_ERROR "TAVLO_APP_KEY_FILE does not exist: ${TAVLO_APP_KEY_FILE}")
    endif()
    # Read here and never printed: the key reaches only the generated header and the binary.
    file(READ "${TAVLO_APP_KEY_FILE}" _tavlo_key)
    string(STRIP "${_tavlo_key}" _tavlo_key)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${TAVLO_APP_KEY_FILE}")
elseif(_tavlo_key STREQUAL "")
    set(_tavlo_key_generated ON)
    # Development builds get a random key, kept in the build tree so rebuilds keep it.
    set(_tavlo_key_file "${CMAKE_BINARY_DIR}/dev_app_key.txt")
    if(EXISTS "${_tavlo_key_file}")
        file(READ "${_tavlo_key_file}" _tavlo_key)
        string(STRIP "${_tavlo_key}" _tavlo_key)
    else()
        string(RANDOM LENGTH 25
               ALPHABET "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_"
               _tavlo_key)
        file(WRITE "${_tavlo_key_file}" "${_tavlo_key}\n")
    endif()
endif()
string(LENGTH "${_tavlo_key}" _tavlo_key_len)
if(NOT _tavlo_key_len EQUAL 25 OR NOT _tavlo_key MATCHES "^[A-Za-z0-9_]+$")
    message(FATAL_ERROR "TAVLO_APP_KEY must be 25 characters of [A-Za-z0-9_]")
endif()

foreach(_host TAVLO_API_HOST TAVLO_WEB_HOST)
    if(NOT "${${_host}}" MATCHES "^[A-Za-z0-9.-]+(:[0-9]+)?$")
        message(FATAL_ERROR "${_host} must be host[:port]")
    endif()
endforeach()

set(TAVLO_EXTRA_CA_PEM "")
if(NOT TAVLO_EXTRA_CA_FILE STREQUAL "")
    if(NOT EXISTS "${TAVLO_EXTRA_CA_FILE}")
        message(FATAL_ERROR "TAVLO_EXTRA_CA_FILE does not exist: ${TAVLO_EXTRA_CA_FILE}")
    endif()
    # The certificate is compiled in, so the installed app does not depend on the file's path.
    file(READ "${TAVLO_EXTRA_CA_FILE}" TAVLO_EXTRA_CA_PEM)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${TAVLO_EXTRA_CA_FILE}")
endif()
# A build that talks to the reserved .example hosts or carries a generated key is for
# development; the app says so, so such a package is not taken for a release.
set(TAVLO_DEVELOPMENT_BUILD false)
if(_tavlo_key_generated OR TAVLO_API_HOST MATCHES "\\.example(:[0-9]+)?$"
   OR TAVLO_WEB_HOST MATCHES "\\.example(:[0-9]+)?$")
    set(TAVLO_DEVELOPMENT_BUILD true)
endif()
set(TAVLO_APP_KEY_VALUE "${_tavlo_key}")
# Readable by its owner only: it holds the key.
configure_file(${CMAKE_SOURCE_DIR}/src/services/build_config.h.in
               ${CMAKE_BINARY_DIR}/generated/build_config.h @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE)
unset(_tavlo_key)
