# The release archive, laid out as mod managers install it into the game's Data folder:
# cmake --build --preset windows-mingw --target package writes Veerbolt-<version>.zip.
install(TARGETS Veerbolt LIBRARY DESTINATION SKSE/Plugins RUNTIME DESTINATION SKSE/Plugins)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Veerbolt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Veerbolt-${PROJECT_VERSION})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
