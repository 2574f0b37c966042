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
