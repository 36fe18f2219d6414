# Writes the desktop entry at install time, when the prefix is known (cmake --install --prefix),
# so that it starts the launcher by its full path whether or not the prefix's bin/ is on PATH.
# Set by the install rule: NURUMO_DESKTOP_TEMPLATE.
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(exec "${prefix}/bin/nurumo")
# A path with a reserved character is quoted, and inside the quotes ", `, $ and \ are escaped;
# a value's own escaping then doubles every backslash, and % is written as %%.
if(exec MATCHES "[^-A-Za-z0-9_./+,:=@]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
if(exec MATCHES "[\n\r]")
  message(FATAL_ERROR "the install prefix ${prefix} holds a line break, which a desktop entry cannot name")
endif()

file(READ "${NURUMO_DESKTOP_TEMPLATE}" entry)
string(REPLACE "@NURUMO_EXEC@" "${exec}" entry "${entry}")
set(target "$ENV{DESTDIR}${prefix}/share/applications/nurumo.desktop")
message(STATUS "Installing: ${target}")
file(WRITE "${target}" "${entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${target}")
