# varnook_app_resources(<target> <definition file>)
# Writes a program's own resources (signature, version, supported types, ...)
# into its file after every link, with varnook-res apply. The definition file
# format is described in tools/varnook-res/Definitions.h.
function(varnook_app_resources target definitions)
	add_dependencies(${target} varnook-res)
	add_custom_command(TARGET ${target} POST_BUILD
		COMMAND $<TARGET_FILE:varnook-res> apply $<TARGET_FILE:${target}> ${definitions}
		COMMENT "Writing the resources of ${target}"
		VERBATIM)
	# A changed definition file must link the program again to be applied.
	set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${definitions})
endfunction()

# varnook_payload(<target>)
# Stores the installer runtime (Ostrel) and the uninstaller (Delvane) in the
# program's resources after every link, as resources 2000, 2001 and 2003, so
# that it creates installers from the start. A rebuilt runtime or uninstaller
# links the program again.
function(varnook_payload target)
	add_dependencies(${target} varnook-payload Ostrel Delvane)
	add_custom_command(TARGET ${target} POST_BUILD
		COMMAND $<TARGET_FILE:varnook-payload> $<TARGET_FILE:${target}>
		        $<TARGET_FILE:Ostrel> $<TARGET_FILE:Delvane>
		COMMENT "Storing the installer payload in ${target}"
		VERBATIM)
	set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
		${VARNOOK_BIN_DIR}/Ostrel ${VARNOOK_BIN_DIR}/Delvane)
endfunction()
