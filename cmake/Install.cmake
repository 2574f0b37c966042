# Varnook as a Linux desktop program: what `cmake --install` puts under the
# prefix, the user guide in the build (so Help works from ./run.sh) and a
# Debian package made by CPack (`cpack -G DEB` in the build folder).
#
#   <prefix>/bin/varnook                          the program, with its payloads (from the build)
#   <prefix>/lib/varnook/varnook-sound.so         the sound module, loaded on the first sound
#   <prefix>/lib/varnook/bin/                     the platform's bin folder (mimeset, links to cp, mv, rm, ln, tar)
#   <prefix>/share/applications/varnook.desktop
#   <prefix>/share/mime/packages/varnook.xml      the project type "text/x-vnprj"
#   <prefix>/share/icons/hicolor/*/apps/varnook.* the icon, 16 to 256 and scalable
#   <prefix>/share/doc/Varnook/VarnookSUM.html    the user guide (Help)

set(VARNOOK_RESOURCES ${PROJECT_SOURCE_DIR}/resources)
set(VARNOOK_ICON_SIZES 16 22 24 32 48 64 128 256)

# The guide where Help finds it beside the build's bin folder.
set(VARNOOK_BUILD_GUIDE ${CMAKE_BINARY_DIR}/share/doc/Varnook/VarnookSUM.html)
add_custom_command(OUTPUT ${VARNOOK_BUILD_GUIDE}
	COMMAND ${CMAKE_COMMAND} -E copy ${VARNOOK_RESOURCES}/help/VarnookSUM.html ${VARNOOK_BUILD_GUIDE}
	DEPENDS ${VARNOOK_RESOURCES}/help/VarnookSUM.html
	COMMENT "Putting the user guide beside the build's programs"
	VERBATIM)
add_custom_target(varnook_guide ALL DEPENDS ${VARNOOK_BUILD_GUIDE})

install(TARGETS varnook RUNTIME DESTINATION bin)
install(TARGETS mimeset RUNTIME DESTINATION lib/varnook/bin)
install(TARGETS varnook-sound LIBRARY DESTINATION lib/varnook)
install(FILES ${VARNOOK_RESOURCES}/desktop/varnook-mime.xml
	DESTINATION share/mime/packages RENAME varnook.xml)
foreach(size IN LISTS VARNOOK_ICON_SIZES)
	install(FILES ${VARNOOK_RESOURCES}/icons/varnook-${size}.png
		DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME varnook.png)
endforeach()
install(FILES ${VARNOOK_RESOURCES}/icons/varnook.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${VARNOOK_RESOURCES}/help/VarnookSUM.html DESTINATION share/doc/Varnook)

# At install time: the tools' folder gets its links to the system's tools
# (the program carries its payloads from the build, see varnook_payload).
install(CODE "
	set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
	foreach(tool cp mv rm ln tar)
		file(CREATE_LINK /usr/bin/\${tool} \"\${root}/lib/varnook/bin/\${tool}\" SYMBOLIC)
	endforeach()
	# The menu entry names the installed program by its full path, so that it
	# starts from any prefix, in PATH or not.
	file(READ \"${VARNOOK_RESOURCES}/desktop/varnook.desktop\" entry)
	string(REPLACE \"Exec=varnook \" \"Exec=\${CMAKE_INSTALL_PREFIX}/bin/varnook \" entry \"\${entry}\")
	string(REPLACE \"Icon=varnook\" \"TryExec=\${CMAKE_INSTALL_PREFIX}/bin/varnook\\nIcon=varnook\" entry \"\${entry}\")
	message(STATUS \"Installing: \${root}/share/applications/varnook.desktop\")
	file(WRITE \"\${root}/share/applications/varnook.desktop\" \"\${entry}\")
")
add_dependencies(varnook varnook_guide)

# The Debian package. Its dependencies are read from the program's shared
# libraries (dpkg-shlibdeps) plus the tools it runs; Debian's triggers of
# shared-mime-info, desktop-file-utils and the icon cache update the
# databases when the package's files land.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnook)
set(CPACK_PACKAGE_VENDOR Quendel)
set(CPACK_PACKAGE_CONTACT "Quendel <support@quendel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Describes an installer for a product and builds it as one executable")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "zip, unzip, shared-mime-info, desktop-file-utils, xdg-utils, fonts-dejavu-core, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme")
include(CPack)
