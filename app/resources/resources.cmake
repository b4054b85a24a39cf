# The program's icon compiled in, and what `cmake --install` puts where a Linux
# desktop looks: the binary, the desktop entry, the icons for that entry, the AppStream
# metainfo, the manual page, and the copyright and changelog Debian asks for. Included from
# app/CMakeLists.txt after the datora target is defined.
include(GNUInstallDirs)

# The fonts the layouts' faces resolve to through fontconfig's aliases: Liberation Serif for
# "Times New Roman" (metric-compatible, so the hint wraps as laid out), DejaVu Sans for the
# faces no installed font has ("MS Sans Serif", "NevisonCasD"). The package depends on them
# and scripts/deps.sh installs them to run.
set(DATORA_FONT_PACKAGES fonts-dejavu-core fonts-liberation CACHE INTERNAL
  "Debian packages of the fonts every layout text needs")

# The 32 x 32, 16-colour icon is compiled into the program as the image resource "MAINICON":
# embed_image converts its pixels here, once, into the format the window's pixmap keeps them
# in, so that start-up decodes no PNG. The tests that check the icon link the same object.
add_executable(datora_embed_image ${CMAKE_CURRENT_LIST_DIR}/embed_image.cpp)
target_link_libraries(datora_embed_image PRIVATE Qt6::Gui)
set(datora_icon_cpp ${CMAKE_CURRENT_BINARY_DIR}/datora_icon.cpp)
add_custom_command(OUTPUT ${datora_icon_cpp}
  COMMAND datora_embed_image ${CMAKE_CURRENT_LIST_DIR}/datora.png MAINICON ${datora_icon_cpp}
  DEPENDS datora_embed_image ${CMAKE_CURRENT_LIST_DIR}/datora.png
  COMMENT "Compiling the icon's pixels")
add_library(datora_icon OBJECT ${datora_icon_cpp})
target_link_libraries(datora_icon PRIVATE datora_platform)
target_link_libraries(datora PRIVATE datora_icon)
set_target_properties(datora_embed_image datora_icon PROPERTIES AUTOMOC OFF AUTOUIC OFF)

install(TARGETS datora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install also drops the compiler's notes, as Debian's dh_strip does.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/datora\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")

# The desktop entry, with an Exec= that finds the binary wherever the prefix is.
install(CODE "
  set(datora_desktop_in \"${CMAKE_CURRENT_LIST_DIR}/datora.desktop.in\")
  set(datora_desktop_out \"${CMAKE_CURRENT_BINARY_DIR}/installed/datora.desktop\")
  set(datora_bindir \"${CMAKE_INSTALL_BINDIR}\")
  set(datora_appdir \"${CMAKE_INSTALL_DATADIR}/applications\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/install_desktop_entry.cmake\")")

# The icon theme: the 32 x 32 original and the same drawing at the other sizes and as SVG,
# all made by make_icon.py.
set(datora_icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/datora.png DESTINATION ${datora_icons}/32x32/apps)
foreach(size IN ITEMS 16 24 48 64 128 256)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/datora-${size}.png
    DESTINATION ${datora_icons}/${size}x${size}/apps RENAME datora.png)
endforeach()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/datora.svg DESTINATION ${datora_icons}/scalable/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/io.github.datora.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page names the release of the metainfo's newest entry; the changelog's entries
# are signed by the package maintainer (package.cmake). Both are installed compressed with
# gzip -9n, as Debian expects (no name or time stamp in the header).
set(datora_packaging ${PROJECT_SOURCE_DIR}/packaging)
include(${datora_packaging}/settings.cmake)
file(READ ${CMAKE_CURRENT_LIST_DIR}/io.github.datora.metainfo.xml datora_metainfo)
string(REGEX MATCH "<release version=\"[^\"]+\" date=\"([0-9-]+)\"" datora_release
  "${datora_metainfo}")
set(DATORA_RELEASE_DATE "${CMAKE_MATCH_1}")
set(datora_docs ${CMAKE_CURRENT_BINARY_DIR}/docs)
configure_file(${datora_packaging}/datora.1.in ${datora_docs}/datora.1 @ONLY)
configure_file(${datora_packaging}/changelog ${datora_docs}/changelog @ONLY)
find_program(DATORA_GZIP gzip REQUIRED)
foreach(doc IN ITEMS datora.1 changelog)
  add_custom_command(OUTPUT ${datora_docs}/${doc}.gz
    COMMAND ${DATORA_GZIP} -9nkf ${datora_docs}/${doc}
    DEPENDS ${datora_docs}/${doc}
    COMMENT "Compressing ${doc}")
endforeach()
add_custom_target(datora_docs ALL DEPENDS ${datora_docs}/datora.1.gz ${datora_docs}/changelog.gz)
# Built with the program, so that `cmake --install` after building only `datora` finds them.
add_dependencies(datora datora_docs)
install(FILES ${datora_docs}/datora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${datora_packaging}/copyright ${datora_docs}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/datora)
