# The libraries of the spreadsheet forms of the article file: libxlsxwriter
# writes .xlsx; libzip, pugixml and expat (for the sheets, too large for a tree
# in memory) read it back (all four Debian packages). pugixml (which also
# reads KiCad's XML netlists) and expat are linked into the program.
# libxlsxwriter and libzip, with the libraries they load in turn, cost every
# start of the program a few milliseconds of loading and relocating, so they
# are loaded only when a workbook is written or read (platform/shared_library.h),
# by the sonames of the libraries the program is compiled against.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
find_package(pugixml REQUIRED)
find_library(EXPAT_STATIC NAMES libexpat.a REQUIRED)
find_path(EXPAT_INCLUDE expat.h REQUIRED)

function(soname_of library variable)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${library} OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
  if(NOT dump MATCHES "SONAME +([^\n ]+)")
    message(FATAL_ERROR "${library} names no soname")
  endif()
  set(${variable} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
find_library(XLSXWRITER_SHARED NAMES xlsxwriter HINTS ${XLSXWRITER_LIBRARY_DIRS} REQUIRED)
find_library(LIBZIP_SHARED NAMES zip HINTS ${LIBZIP_LIBRARY_DIRS} REQUIRED)
soname_of(${XLSXWRITER_SHARED} XLSXWRITER_SONAME)
soname_of(${LIBZIP_SHARED} LIBZIP_SONAME)

# The library target of the program's sources (below source_root) gets the
# headers, the sonames and the linked libraries.
function(use_workbook_libraries target source_root)
  target_include_directories(${target} PUBLIC ${XLSXWRITER_INCLUDE_DIRS} ${LIBZIP_INCLUDE_DIRS} ${EXPAT_INCLUDE})
  set_source_files_properties(${source_root}/src/exchange/workbook_writer.cpp PROPERTIES
    COMPILE_DEFINITIONS STUECKLISTE_XLSXWRITER_SONAME="${XLSXWRITER_SONAME}")
  set_source_files_properties(${source_root}/src/exchange/workbook_reader.cpp PROPERTIES
    COMPILE_DEFINITIONS STUECKLISTE_LIBZIP_SONAME="${LIBZIP_SONAME}")
  target_link_libraries(${target} PUBLIC pugixml::static ${EXPAT_STATIC} ${CMAKE_DL_LIBS})
endfunction()
