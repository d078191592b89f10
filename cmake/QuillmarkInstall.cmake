# `cmake --install` puts the program in <prefix>/bin, its desktop entry in
# <prefix>/share/applications (a menu entry, and the handler of quillmark:// addresses) and
# its icon in the hicolor theme of <prefix>/share/icons. The entry names the installed
# program by its full path, resolved at install time, so `--prefix` is honoured.
include(GNUInstallDirs)

set(QUILLMARK_DESKTOP_ID com.quillmark.app)

install(TARGETS quillmark RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The vector extension goes beside it, and the installed program finds it there instead of
# in the checkout (the build's rpath names the npm package's folder).
get_directory_property(qm_sqlite_vec_so DIRECTORY ${PROJECT_SOURCE_DIR}/src/db
  DEFINITION QM_SQLITE_VEC_SO)
install(FILES ${qm_sqlite_vec_so} DESTINATION lib/quillmark)
install(CODE "
  file(RPATH_SET FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quillmark\"
    NEW_RPATH \"\\$ORIGIN/../lib/quillmark\")
")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/config/desktop/icons/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(CODE "
  set(QUILLMARK_INSTALLED_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quillmark\")
  configure_file(\"${PROJECT_SOURCE_DIR}/config/desktop/${QUILLMARK_DESKTOP_ID}.desktop.in\"
    \"${PROJECT_BINARY_DIR}/${QUILLMARK_DESKTOP_ID}.desktop\" @ONLY)
")
install(FILES ${PROJECT_BINARY_DIR}/${QUILLMARK_DESKTOP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The desktop's caches, when its tools are there and the install is not staged for a package.
install(CODE "
  if(NOT DEFINED ENV{DESTDIR} OR \"\$ENV{DESTDIR}\" STREQUAL \"\")
    find_program(QUILLMARK_UPDATE_DESKTOP update-desktop-database)
    if(QUILLMARK_UPDATE_DESKTOP)
      execute_process(COMMAND \${QUILLMARK_UPDATE_DESKTOP} -q \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
    endif()
    find_program(QUILLMARK_UPDATE_ICONS gtk-update-icon-cache)
    if(QUILLMARK_UPDATE_ICONS AND EXISTS \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/icons/hicolor/index.theme\")
      execute_process(COMMAND \${QUILLMARK_UPDATE_ICONS} -q -t \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/icons/hicolor\")
    endif()
  endif()
")
