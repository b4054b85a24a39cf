# The program's icon as a Qt resource, and what `cmake --install` puts where a Linux
# desktop looks: the binary, the desktop entry, the icon for that entry and the AppStream
# metainfo. Included from app/CMakeLists.txt after the datora target is defined.
include(GNUInstallDirs)

# datora.qrc holds the icon as ":/icons/MAINICON".
target_sources(datora PRIVATE ${CMAKE_CURRENT_LIST_DIR}/datora.qrc)
set_target_properties(datora PROPERTIES AUTORCC ON)

install(TARGETS datora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/datora.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/datora.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/io.github.datora.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
