# Helpers that keep a new library, tool, test or benchmark to a few lines.
# Sources are collected by folder, so a new file needs no CMake change.

# varnook_library(<name> DIRS <folders...> [DEPS <libs...>] [PRIVATE_DEPS <libs...>]
#                 [EXCLUDE <file names...>])
# One static library from the .cpp files of the given folders (relative to the
# calling CMakeLists); the folders are its public include folders.
function(varnook_library name)
	cmake_parse_arguments(A "" "" "DIRS;DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
	set(srcs)
	set(incs)
	foreach(d IN LISTS A_DIRS)
		file(GLOB s CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
		list(APPEND srcs ${s})
		list(APPEND incs ${CMAKE_CURRENT_SOURCE_DIR}/${d})
	endforeach()
	foreach(x IN LISTS A_EXCLUDE)
		list(FILTER srcs EXCLUDE REGEX "/${x}$")
	endforeach()
	if(srcs)
		add_library(${name} STATIC ${srcs})
		target_include_directories(${name} PUBLIC ${incs})
		target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
	else()
		add_library(${name} INTERFACE)
		target_include_directories(${name} INTERFACE ${incs})
		target_link_libraries(${name} INTERFACE ${A_DEPS})
	endif()
endfunction()

# varnook_tool(<name> [DIRS <folders...>] DEPS <libs...>)
# One program from the .cpp files of the calling folder (or of DIRS).
function(varnook_tool name)
	cmake_parse_arguments(A "" "" "DIRS;DEPS" ${ARGN})
	if(NOT A_DIRS)
		set(A_DIRS .)
	endif()
	set(srcs)
	foreach(d IN LISTS A_DIRS)
		file(GLOB s CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
		list(APPEND srcs ${s})
	endforeach()
	add_executable(${name} ${srcs})
	target_link_libraries(${name} PRIVATE ${A_DEPS})
endfunction()

# varnook_test(<name> DEPS <libs...>)
# One GoogleTest program from the .cpp files of the calling folder; every test
# runs as its own CTest case in a fresh HOME and temporary folder (see
# tests/common/TestEnvironment.h).
function(varnook_test name)
	cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
	file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
	if(NOT srcs)
		message(STATUS "${name}: no test sources yet")
		return()
	endif()
	add_executable(${name} ${srcs})
	target_link_libraries(${name} PRIVATE ${A_DEPS} varnook_testmain)
	gtest_discover_tests(${name}
		DISCOVERY_TIMEOUT 60
		PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VARNOOK_SOURCE_DIR=${PROJECT_SOURCE_DIR};VARNOOK_BIN_DIR=${VARNOOK_BIN_DIR}"
		           TIMEOUT 300)
endfunction()

# varnook_bench(<name> DEPS <libs...>)
function(varnook_bench name)
	cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
	file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
	add_executable(${name} ${srcs})
	target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark)
endfunction()
