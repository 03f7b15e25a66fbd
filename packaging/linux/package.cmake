# Included from packaging/CMakeLists.txt on Linux (and other Unix systems):
# `here` is this folder, `shared` the packaging folder above it, whose
# desktop entry, icons and manual pages Windows packs too.
set(here ${CMAKE_CURRENT_LIST_DIR})
cmake_path(GET here PARENT_PATH shared)
set(out ${CMAKE_CURRENT_BINARY_DIR})
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/wraithen)

# The project has no site and no mailing list yet. wraithen.invalid stands in
# for its address: the domain is reserved and reaches nobody. Whoever
# publishes the package names themselves here.
set(WRAITHEN_PACKAGE_MAINTAINER "Wraithen developers <developers@wraithen.invalid>"
    CACHE STRING "The Debian package's Maintainer field")
set(WRAITHEN_SCREENSHOT_URL "https://wraithen.invalid/window.png"
    CACHE STRING "Where docs/window.png is published, for the AppStream metadata")

# The batch command's Russian texts, where it looks from /usr/bin.
install(FILES ${WRAITHEN_BATCH_QM} DESTINATION ${CMAKE_INSTALL_DATADIR}/wraithen/translations)

install(FILES ${shared}/wraithen.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${shared}/wraithen.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The rendered sizes too, for desktops and software centres that take no SVG.
foreach(size IN LISTS WRAITHEN_ICON_SIZES)
  install(FILES ${shared}/icons/wraithen-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME wraithen.png)
endforeach()

configure_file(${here}/wraithen.metainfo.xml.in ${out}/invalid.wraithen.wraithen.metainfo.xml
               @ONLY)
install(FILES ${out}/invalid.wraithen.wraithen.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The copyright file in the machine-readable format, with the licence text and
# holder taken from LICENSE.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" holder "${licence}")
string(FIND "${licence}" "Permission is hereby granted" start)
if(NOT holder OR start LESS 0)
  message(FATAL_ERROR "LICENSE is not the MIT licence this file expects")
endif()
set(WRAITHEN_COPYRIGHT_HOLDER ${CMAKE_MATCH_1})
string(SUBSTRING "${licence}" ${start} -1 licence)
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " WRAITHEN_LICENSE_TEXT " ${licence}")
configure_file(${here}/copyright.in ${out}/copyright @ONLY)
install(FILES ${out}/copyright DESTINATION ${docdir})

# The changelog's and the metadata's newest entries must be this version.
file(STRINGS ${here}/changelog newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^wraithen \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/linux/changelog starts with \"${newest}\", "
                      "not an entry for ${PROJECT_VERSION}")
endif()
file(STRINGS ${here}/wraithen.metainfo.xml.in newest REGEX "<release " LIMIT_COUNT 1)
if(NOT newest MATCHES "version=\"${PROJECT_VERSION}\"")
  message(FATAL_ERROR "the newest release in packaging/linux/wraithen.metainfo.xml.in is "
                      "not ${PROJECT_VERSION}")
endif()

# Compressed as Debian wants them: the most, with no name or time stamp inside.
# Each is compressed from a copy in the build folder.
set(compressed)
function(wraithen_gzip file)
  add_custom_command(OUTPUT ${out}/${file}.gz
    COMMAND gzip -9nkf ${out}/${file}
    DEPENDS ${out}/${file}
    VERBATIM)
  set(compressed ${compressed} ${out}/${file}.gz PARENT_SCOPE)
endfunction()
# The guide's page, registered with doc-base so that documentation browsers
# list it.
if(WRAITHEN_GUIDE_HTML)
  install(FILES ${WRAITHEN_GUIDE_HTML} DESTINATION ${docdir})
  install(FILES ${here}/guide.doc-base DESTINATION ${CMAKE_INSTALL_DATADIR}/doc-base
          RENAME wraithen.guide-ru)
endif()

configure_file(${here}/changelog ${out}/changelog COPYONLY)
wraithen_gzip(changelog)
install(FILES ${out}/changelog.gz DESTINATION ${docdir})

configure_file(${shared}/man/wraithen.1.in ${out}/wraithen.1 @ONLY)
wraithen_gzip(wraithen.1)
install(FILES ${out}/wraithen.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The batch command's page is made from its own --help and --version, so it
# says what the installed command does.
find_program(HELP2MAN help2man)
if(HELP2MAN AND NOT CMAKE_CROSSCOMPILING)
  set(man ${shared}/man)
  add_custom_command(OUTPUT ${out}/wraithen-batch.1
    COMMAND ${CMAKE_COMMAND} -E env --unset=LANGUAGE LC_ALL=C.UTF-8
            ${HELP2MAN} --no-info --no-discard-stderr
            --name "phantom lines from a judging protocol"
            --include ${man}/wraithen-batch.h2m --output ${out}/wraithen-batch.1
            "${man}/batch-help.sh $<TARGET_FILE:wraithen-batch>"
    DEPENDS wraithen-batch ${man}/batch-help.sh ${man}/wraithen-batch.h2m
    COMMENT "Making the manual page of wraithen-batch from its --help"
    VERBATIM)
  wraithen_gzip(wraithen-batch.1)
  install(FILES ${out}/wraithen-batch.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(STATUS "help2man not found: no manual page for wraithen-batch")
endif()
add_custom_target(package_docs ALL DEPENDS ${compressed})

# Stripping keeps the compiler's note (.comment) that its start-up files
# carry; Debian's tools drop it, and so does this, once the programs (from
# window/ and batch/, installed before this folder) are in place.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program wraithen wraithen-batch)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wraithen)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Phantom lines from the protocols of programming competitions")
set(CPACK_PACKAGE_DESCRIPTION
  "Wraithen turns the protocol of judged submissions of a programming competition
into phantom lines and writes them, with their companion file, for the
competition's results. It has a window and a batch command, wraithen-batch.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${WRAITHEN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The package carries no debugging symbols.
set(CPACK_STRIP_FILES ON)
# Runtime libraries are found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's translations put Qt's own dialogs in the system's language; without
# them the window still works, with those dialogs in English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
include(CPack)
