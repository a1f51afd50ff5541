# Libraries that platform/ builds on. Each module of platform/ appends its
# pkg-config targets to BASIL_PLATFORM_LIBS here.
set(BASIL_PLATFORM_LIBS "")
