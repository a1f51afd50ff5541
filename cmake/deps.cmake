# Libraries that platform/ builds on. Each module of platform/ appends its
# pkg-config targets to BASIL_PLATFORM_LIBS here.
set(BASIL_PLATFORM_LIBS "")

# Audio: OpenAL Soft plays, libsndfile decodes. Only their headers are used
# at build time: platform/audio_libs opens the libraries when a sound first
# needs them, so that programs without sound start without loading them.
pkg_check_modules(OPENAL REQUIRED openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
include_directories(SYSTEM ${OPENAL_INCLUDE_DIRS} ${SNDFILE_INCLUDE_DIRS})
list(APPEND BASIL_PLATFORM_LIBS ${CMAKE_DL_LIBS})

# platform/key_decoder: terminal key sequences. Only the headers are used at
# build time: platform/termkey_lib opens the library when a program first
# reads keys from a terminal.
pkg_check_modules(TERMKEY REQUIRED termkey)
include_directories(SYSTEM ${TERMKEY_INCLUDE_DIRS})

# Libraries only the tests link. tests/console: a terminal emulator that
# checks what the console draws on a terminal.
set(BASIL_TEST_LIBS "")
pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET vterm)
list(APPEND BASIL_TEST_LIBS PkgConfig::VTERM)
# The sound tests read back what the engine recorded.
list(APPEND BASIL_TEST_LIBS PkgConfig::SNDFILE)

# platform/native_call: library calls and callback entry points through
# libffi. The static archive goes into the engine, so programs that call no
# library pay nothing for it at start.
pkg_check_modules(FFI REQUIRED libffi)
include_directories(SYSTEM ${FFI_INCLUDE_DIRS})
find_library(BASIL_FFI_ARCHIVE NAMES libffi_pic.a libffi.a)
if(BASIL_FFI_ARCHIVE)
  list(APPEND BASIL_PLATFORM_LIBS ${BASIL_FFI_ARCHIVE})
else()
  list(APPEND BASIL_PLATFORM_LIBS ${FFI_LINK_LIBRARIES})
endif()

# Automation over D-Bus through GIO. Only its headers are used at build
# time: platform/gio_lib opens GIO when a program first creates or attaches
# an automation object.
pkg_check_modules(GIO REQUIRED gio-2.0)
include_directories(SYSTEM ${GIO_INCLUDE_DIRS})

# platform/gl_render and platform/mesh_files: 3-D retained mode. OpenGL
# through EGL (Mesa's surfaceless software renderer) and Assimp are opened
# when a program first renders or loads a mesh file; only their headers are
# needed here, and without them the engine builds with 3-D rendering and
# mesh files reported as unavailable.
include(CheckIncludeFileCXX)
check_include_file_cxx(EGL/egl.h BASIL_HAVE_EGL_H)
check_include_file_cxx(GL/gl.h BASIL_HAVE_GL_H)
if(BASIL_HAVE_EGL_H AND BASIL_HAVE_GL_H)
  set_property(SOURCE ${CMAKE_SOURCE_DIR}/platform/gl_render.cpp ${CMAKE_SOURCE_DIR}/platform/gl_meshes.cpp
               APPEND PROPERTY COMPILE_DEFINITIONS BASIL_HAVE_GL3D=1)
endif()
check_include_file_cxx(assimp/cimport.h BASIL_HAVE_ASSIMP_H)
if(BASIL_HAVE_ASSIMP_H)
  set_property(SOURCE ${CMAKE_SOURCE_DIR}/platform/mesh_files.cpp APPEND PROPERTY COMPILE_DEFINITIONS BASIL_HAVE_ASSIMP=1)
endif()
