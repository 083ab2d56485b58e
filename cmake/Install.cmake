# Installed layout (prefix /usr in the Debian package):
#   lib/kitebox/kitebox, lib/kitebox/defaultports.dat   the program reads its files beside itself
#   lib/kitebox/kitebox-icmp-helper                     raw ICMP sockets for the program
#   bin/kitebox                                         launcher
#   share/applications, share/metainfo, share/icons/hicolor
#   share/man/man1/kitebox.1.gz                         manual page
#   share/doc/kitebox/copyright, changelog.gz, guide/   licences, release notes, user guide
# and the Debian package kitebox_<version>_<arch>.deb built by `cpack` in the build directory.
include(GNUInstallDirs)

# The capability goes to the ICMP helper alone, never to the program, which loads plugins that
# its user may name. It can also be asked for when installing from a build configured without it:
#   cmake -DKB_INSTALL_SETCAP=ON -DCMAKE_INSTALL_PREFIX=DIR -P BUILD/cmake_install.cmake
option(KB_INSTALL_SETCAP
       "Give the installed ICMP helper cap_net_raw+ep so that ordinary users get raw ICMP sockets" OFF)
find_program(KB_SETCAP setcap PATHS /usr/sbin /sbin)
if(KB_INSTALL_SETCAP AND NOT KB_SETCAP)
  message(FATAL_ERROR "KB_INSTALL_SETCAP needs setcap (package libcap2-bin)")
endif()

install(TARGETS kitebox kitebox-icmp-helper RUNTIME DESTINATION ${KB_PROGRAM_DIR})
install(FILES ${KB_BESIDE_EXE} DESTINATION ${KB_PROGRAM_DIR})

set(KB_LAUNCHER_TO_PROGRAM ../${KB_PROGRAM_DIR})
configure_file(packaging/kitebox.sh ${CMAKE_BINARY_DIR}/packaging/kitebox @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/kitebox DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES packaging/example.orvanto.kitebox.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/example.orvanto.kitebox.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES resources/icons/appicon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME kitebox.svg)
file(GLOB KB_ICON_SIZES RELATIVE ${CMAKE_SOURCE_DIR}/packaging/icons
     CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/icons/*)
foreach(size ${KB_ICON_SIZES})
  install(FILES packaging/icons/${size}/kitebox.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()

# Debian wants the manual page and the release notes compressed, reproducibly (gzip -n: no name
# and no time stamp inside).
find_program(KB_GZIP gzip REQUIRED)
set(KB_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
add_custom_command(OUTPUT ${KB_PACKAGING_OUT}/kitebox.1.gz ${KB_PACKAGING_OUT}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/kitebox.1 ${KB_PACKAGING_OUT}/kitebox.1
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/docs/release-notes ${KB_PACKAGING_OUT}/changelog
  COMMAND ${KB_GZIP} -9nf ${KB_PACKAGING_OUT}/kitebox.1 ${KB_PACKAGING_OUT}/changelog
  DEPENDS packaging/kitebox.1 docs/release-notes VERBATIM)
add_custom_target(kb_packaging_docs ALL
  DEPENDS ${KB_PACKAGING_OUT}/kitebox.1.gz ${KB_PACKAGING_OUT}/changelog.gz)
install(FILES ${KB_PACKAGING_OUT}/kitebox.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright ${KB_PACKAGING_OUT}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kitebox)

# The user guide, built from docs/ (docs/guide/build.sh); Help > Documentation opens it.
find_program(KB_CMARK_GFM cmark-gfm REQUIRED)
file(GLOB KB_GUIDE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/guide/*
     ${CMAKE_SOURCE_DIR}/docs/screenshots/*.png ${CMAKE_SOURCE_DIR}/docs/screenshot-main.png)
set(KB_GUIDE_OUT ${CMAKE_BINARY_DIR}/guide)
add_custom_command(OUTPUT ${KB_GUIDE_OUT}/index.html
  COMMAND ${CMAKE_SOURCE_DIR}/docs/guide/build.sh ${KB_GUIDE_OUT}
  DEPENDS ${KB_GUIDE_SOURCES} VERBATIM)
add_custom_target(kb_guide ALL DEPENDS ${KB_GUIDE_OUT}/index.html)
install(DIRECTORY ${KB_GUIDE_OUT}/ DESTINATION ${KB_GUIDE_DIR})
# Registered with doc-base, so that documentation browsers list it.
install(FILES packaging/kitebox-guide.doc-base DESTINATION ${CMAKE_INSTALL_DATADIR}/doc-base
        RENAME kitebox-guide)

# Stripped programs also lose the compiler's notes, as Debian strips its packages; before the
# capability, which rewriting the file would drop.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(name kitebox kitebox-icmp-helper)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${KB_PROGRAM_DIR}/\${name}\")
    endforeach()
  endif()")
install(CODE "
  if(NOT DEFINED KB_INSTALL_SETCAP)
    set(KB_INSTALL_SETCAP ${KB_INSTALL_SETCAP})
  endif()
  if(KB_INSTALL_SETCAP)
    set(program \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${KB_PROGRAM_DIR}/kitebox-icmp-helper\")
    if(NOT EXISTS \"${KB_SETCAP}\")
      message(FATAL_ERROR \"setcap not found (package libcap2-bin)\")
    endif()
    execute_process(COMMAND \"${KB_SETCAP}\" cap_net_raw+ep \"\${program}\" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"setcap cap_net_raw+ep \${program} failed (it needs root)\")
    endif()
  endif()")

# Debian package. Library dependencies come from dpkg-shlibdeps; the rest are named here:
# xdg-utils opens a downloaded update package, libssl3 is loaded by Qt at run time for HTTPS.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kitebox)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${KB_MAKER_NAME}")
set(CPACK_PACKAGE_CONTACT "${KB_MAKER_NAME} <kitebox@orvanto.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Network diagnostics workbench for many hosts at once")
# The long description (CPack puts the summary above it): lines of at most 80 characters, as Debian wants them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Ping, Traceroute, DNS Lookup, Reverse DNS, DNS Blacklist lookup, IP and
Domain Whois and TCP Port Scan, each run on lists of hosts with one row per
host and the details of the selected host beside it; results are saved as
HTML or CSV reports. Includes a manual page and an offline user guide.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, libssl3")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcap2-bin")
set(KB_INSTALLED_HELPER ${CPACK_PACKAGING_INSTALL_PREFIX}/${KB_PROGRAM_DIR}/kitebox-icmp-helper)
configure_file(packaging/postinst ${CMAKE_BINARY_DIR}/packaging/postinst @ONLY)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/packaging/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
