# Every third-party library the project uses, found once here and exposed as imported targets.
# The Debian packages that provide them are listed in scripts/setup-deps.

find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
if(NOT benchmark_FOUND)
  set(TARMOLIN_BENCH OFF)
endif()
find_package(PkgConfig REQUIRED)

find_package(SDL2 REQUIRED CONFIG)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(CLI11 QUIET CONFIG)
find_package(Boost 1.74 REQUIRED)
find_package(OpenSSL REQUIRED)

# Networking is Boost.Asio (not the standalone Asio), because Boost.Beast serves HTTP on the
# same io_context and only speaks Boost.Asio. Code includes <boost/asio.hpp>.
add_library(tarmolin_asio INTERFACE)
target_compile_definitions(tarmolin_asio INTERFACE BOOST_ASIO_NO_DEPRECATED)
target_link_libraries(tarmolin_asio INTERFACE Boost::headers Threads::Threads)
# Boost 1.74's awaitable.hpp uses std::exchange without including <utility>, which GCC 12 in
# C++20 mode rejects; including it first everywhere Asio is used mends that.
target_compile_options(tarmolin_asio INTERFACE "SHELL:-include utility")
add_library(Tarmolin::asio ALIAS tarmolin_asio)

# TLS links of either channel (protocol/LinkStream.h): Boost.Asio SSL over OpenSSL.
add_library(tarmolin_tls INTERFACE)
target_link_libraries(tarmolin_tls INTERFACE tarmolin_asio OpenSSL::SSL OpenSSL::Crypto)
add_library(Tarmolin::tls ALIAS tarmolin_tls)

add_library(tarmolin_cli11 INTERFACE)
if(TARGET CLI11::CLI11)
  target_link_libraries(tarmolin_cli11 INTERFACE CLI11::CLI11)
endif()
add_library(Tarmolin::cli11 ALIAS tarmolin_cli11)

add_library(tarmolin_stb INTERFACE)
target_include_directories(tarmolin_stb SYSTEM INTERFACE /usr/include/stb)
add_library(Tarmolin::stb ALIAS tarmolin_stb)

add_library(tarmolin_sdl INTERFACE)
target_link_libraries(tarmolin_sdl INTERFACE SDL2::SDL2 PkgConfig::SDL2_TTF PkgConfig::SDL2_IMAGE
                                             PkgConfig::SDL2_MIXER)
add_library(Tarmolin::sdl ALIAS tarmolin_sdl)

add_library(Tarmolin::bullet ALIAS PkgConfig::BULLET)
add_library(Tarmolin::sodium ALIAS PkgConfig::SODIUM)
add_library(Tarmolin::sqlite ALIAS PkgConfig::SQLITE3)
add_library(tarmolin_boost INTERFACE)
target_link_libraries(tarmolin_boost INTERFACE Boost::headers)
add_library(Tarmolin::boost ALIAS tarmolin_boost)
