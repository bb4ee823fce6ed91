# The libraries' outside dependencies (Debian packages), each an imported target. This build
# and the installed package's config (quorvanConfig.cmake) both include this file, so that a
# consumer finds them the same way. Lua, libdeflate, asio and stb ship no CMake package of their
# own: their targets Lua::Lua, libdeflate::libdeflate, asio::asio and stb::stb are made here
# unless the including project has them.
include(CMakeFindDependencyMacro)

# find_package for this build; find_dependency (which fails the consumer's find_package with a
# message) inside the package config.
macro(qv_find_dependency)
  if(CMAKE_FIND_PACKAGE_NAME)
    find_dependency(${ARGV})
  else()
    find_package(${ARGV} REQUIRED)
  endif()
endmacro()

qv_find_dependency(Threads)
qv_find_dependency(nlohmann_json 3)
qv_find_dependency(fmt)
qv_find_dependency(ZLIB)
qv_find_dependency(OpenSSL 3)
qv_find_dependency(SQLite3)
qv_find_dependency(CURL)
qv_find_dependency(Lua 5.4 EXACT)
qv_find_dependency(Freetype)
qv_find_dependency(ICU COMPONENTS uc i18n)

if(NOT TARGET Lua::Lua)
  add_library(Lua::Lua INTERFACE IMPORTED)
  set_target_properties(Lua::Lua PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${LUA_INCLUDE_DIR}"
                                            INTERFACE_LINK_LIBRARIES "${LUA_LIBRARIES}")
endif()

# libdeflate ships a pkg-config file only: its header and library.
find_path(QV_LIBDEFLATE_INCLUDE_DIR libdeflate.h REQUIRED DOC "libdeflate (libdeflate-dev)")
find_library(QV_LIBDEFLATE_LIBRARY deflate REQUIRED DOC "libdeflate (libdeflate-dev)")
if(NOT TARGET libdeflate::libdeflate)
  add_library(libdeflate::libdeflate UNKNOWN IMPORTED)
  set_target_properties(libdeflate::libdeflate PROPERTIES IMPORTED_LOCATION "${QV_LIBDEFLATE_LIBRARY}"
                                                          INTERFACE_INCLUDE_DIRECTORIES "${QV_LIBDEFLATE_INCLUDE_DIR}")
endif()

# Header-only libraries: the folder that holds the header the sources include.
find_path(QV_ASIO_INCLUDE_DIR asio.hpp REQUIRED DOC "standalone asio (libasio-dev)")
if(NOT TARGET asio::asio)
  add_library(asio::asio INTERFACE IMPORTED)
  set_target_properties(asio::asio PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${QV_ASIO_INCLUDE_DIR}"
                                              INTERFACE_LINK_LIBRARIES Threads::Threads)
endif()
find_path(QV_STB_INCLUDE_DIR stb/stb_image.h REQUIRED DOC "stb (libstb-dev)")
if(NOT TARGET stb::stb)
  add_library(stb::stb INTERFACE IMPORTED)
  set_target_properties(stb::stb PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${QV_STB_INCLUDE_DIR}")
endif()

# The web layer loads libcurl when its first transfer begins (src/engine/web/curl_library.h), so
# it builds against libcurl's headers only.
if(NOT TARGET CURL::headers)
  add_library(CURL::headers INTERFACE IMPORTED)
  get_target_property(QV_CURL_INCLUDE_DIRS CURL::libcurl INTERFACE_INCLUDE_DIRECTORIES)
  set_target_properties(CURL::headers PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${QV_CURL_INCLUDE_DIRS}")
endif()

# nettle and hogweed (hashes, ciphers, RSA) over GMP ship pkg-config files only.
find_path(QV_NETTLE_INCLUDE_DIR nettle/aes.h REQUIRED DOC "nettle (nettle-dev)")
foreach(name hogweed nettle gmp)
  find_library(QV_NETTLE_${name}_LIBRARY ${name} REQUIRED DOC "nettle (nettle-dev, libgmp-dev)")
endforeach()
if(NOT TARGET nettle::nettle)
  add_library(nettle::nettle INTERFACE IMPORTED)
  set_target_properties(nettle::nettle PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${QV_NETTLE_INCLUDE_DIR}"
                        INTERFACE_LINK_LIBRARIES "${QV_NETTLE_hogweed_LIBRARY};${QV_NETTLE_nettle_LIBRARY};${QV_NETTLE_gmp_LIBRARY}")
endif()
