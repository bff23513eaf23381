# What `make install` (cmake --install) puts where, under CMAKE_INSTALL_PREFIX (and
# DESTDIR): the programs in bin, the English player texts (LANG.PLN and its source
# LANG.TXT) in share/orbitax for the game master to copy into a game folder, the man
# pages in share/man/man1, and the guides with the licence in share/doc/orbitax.
include(GNUInstallDirs)
foreach(program orbitax oxconfig oxcfg oxtry mkgame oxdump oxpln gallery)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/data/LANG.PLN ${CMAKE_SOURCE_DIR}/data/lang/LANG.TXT
        DESTINATION ${CMAKE_INSTALL_DATADIR}/orbitax)
file(GLOB OX_MAN_PAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/man/*.1)
install(FILES ${OX_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/docs/orbitax.md
              ${CMAKE_SOURCE_DIR}/docs/players.md ${CMAKE_SOURCE_DIR}/docs/editor.md
              ${CMAKE_SOURCE_DIR}/docs/oxcfg.md ${CMAKE_SOURCE_DIR}/docs/oxtry.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
