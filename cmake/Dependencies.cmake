# Every library the build uses, each found one way: pkg-config, as an imported target
# PkgConfig::NAME visible to every folder.
find_package(PkgConfig REQUIRED)

function(tarnel_require name module)
  pkg_check_modules(${name} REQUIRED IMPORTED_TARGET GLOBAL ${module})
endfunction()

tarnel_require(LIBMD libmd)
tarnel_require(XCB xcb)
tarnel_require(LIBPNG libpng)
tarnel_require(LIBJPEG libjpeg)
tarnel_require(FREETYPE freetype2)
tarnel_require(PIXMAN pixman-1)
tarnel_require(SNDFILE sndfile)
tarnel_require(LV2 lv2)
# The standalone program is a JACK client; PipeWire's JACK layer serves the same library.
tarnel_require(JACK jack)
# The command-line host loads the LV2 edition as an LV2 host does.
tarnel_require(LILV lilv-0)

if(BUILD_TESTING)
  tarnel_require(GTEST gtest)
  tarnel_require(GTEST_MAIN gtest_main)
  tarnel_require(GMOCK gmock)
  tarnel_require(ZLIB zlib)

  # Benchmarks are built with the tests where the library is installed; cairo is what the
  # drawing engine is measured against.
  pkg_check_modules(BENCHMARK IMPORTED_TARGET GLOBAL benchmark)
  if(BENCHMARK_FOUND)
    tarnel_require(CAIRO cairo)
  endif()
endif()
