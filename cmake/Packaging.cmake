# Packages of what `cmake --install` installs: `cpack -G DEB` in the build folder makes the
# Debian package.
set(CPACK_PACKAGE_NAME tickwright)
set(CPACK_PACKAGE_VENDOR "The Tickwright authors")
set(CPACK_PACKAGE_CONTACT "The Tickwright authors <${TICKWRIGHT_MAIL}>")
set(CPACK_PACKAGE_HOMEPAGE_URL "${TICKWRIGHT_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The lines of the Debian description stay short, as dpkg and the package tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "Tickwright works out the hardware timers (Timer0 to Timer3) of PIC16 and PIC18
microcontrollers: from the oscillator, prescaler, postscaler and preload it shows
the interrupt period and frequency at once, searches the settings for a wanted
period or frequency, and writes register listings in mikroBasic, mikroC or
microPascal syntax, ready to be copied into a program.")
if(TICKWRIGHT_GUI)
  string(APPEND CPACK_PACKAGE_DESCRIPTION "
The package holds the window program tickwright and the command-line driver
tickwright-cli, which gives the same results as a report, as JSON or as a bare
listing.")
else()
  string(APPEND CPACK_PACKAGE_DESCRIPTION "
The package holds the command-line driver tickwright-cli, which gives the
results as a report, as JSON or as a bare listing.")
endif()
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  # tickwright-cli-0.9.7-win64.zip when the driver comes alone (the cross build), else
  # tickwright-0.9.7-win64.zip.
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(_arch win64)
  else()
    set(_arch win32)
  endif()
  if(TICKWRIGHT_GUI)
    set(CPACK_PACKAGE_FILE_NAME "tickwright-${PROJECT_VERSION}-${_arch}")
  else()
    set(CPACK_PACKAGE_FILE_NAME "tickwright-cli-${PROJECT_VERSION}-${_arch}")
  endif()
elseif(APPLE)
  set(CPACK_GENERATOR TGZ)
else()
  set(CPACK_GENERATOR DEB)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps (dpkg-dev) reads the libraries the programs link and names their packages with
# the versions this build needs; without it the Qt runtime is named by hand.
find_program(TW_DPKG_SHLIBDEPS dpkg-shlibdeps)
mark_as_advanced(TW_DPKG_SHLIBDEPS)
if(TW_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The window program loads Qt's SVG image reader as a plugin (the step arrows, the logo, the
  # guide's picture), which no link names.
  if(TICKWRIGHT_GUI)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
  endif()
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
  if(TICKWRIGHT_GUI)
    string(PREPEND CPACK_DEBIAN_PACKAGE_DEPENDS
           "libqt6widgets6, libqt6gui6, libqt6core6, libqt6svg6, ")
  endif()
endif()

# A source package holds the sources alone: no build folders, no repository.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/\\\\.cache/")

include(CPack)
