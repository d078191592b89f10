# Update server and signing key, chosen when the program is configured.
set(QUILLMARK_UPDATER_ENDPOINT
    "https://updates.quillmark.invalid/check/Quillmark/quillmark-app/{{target}}/{{arch}}/{{current_version}}"
    CACHE STRING "Update check address; {{target}}, {{arch}} and {{current_version}} are filled in")
set(QUILLMARK_UPDATER_PUBKEY "" CACHE STRING
    "Minisign public key (base64 of the two-line key file) every update must verify with")
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in
               ${CMAKE_CURRENT_BINARY_DIR}/generated/shell/context/build_settings.h @ONLY)
target_include_directories(qm_shell PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/generated)
