# Libraries that platform/ builds on. Each module of platform/ appends its
# pkg-config targets to BASIL_PLATFORM_LIBS here.
set(BASIL_PLATFORM_LIBS "")

# Audio: OpenAL Soft plays, libsndfile decodes.
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
list(APPEND BASIL_PLATFORM_LIBS PkgConfig::OPENAL PkgConfig::SNDFILE)
