# Update server and signing key, chosen when the program is configured.
set(QUILLMARK_UPDATER_ENDPOINT
    "https://updates.quillmark.invalid/check/Quillmark/quillmark-app/{{target}}/{{arch}}/{{current_version}}"
    CACHE STRING "Update check address; {{target}}, {{arch}} and {{current_version}} are filled in")
# The release key's public half; its secret half is kept by whoever signs releases,
# never in this repository.
set(QUILLMARK_UPDATER_PUBKEY
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgRjg0NUI5MzAxQ0I0ODFDRApSV1ROZ2JRY01MbEYrTExaYmZkY0ZaVkFCd09JTi9KZSsveW8rVDh6ZSt3NzIwbk5oT3ZaakVUNwo="
    CACHE STRING "Minisign public key (base64 of the two-line key file) every update must verify with")
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in
               ${CMAKE_CURRENT_BINARY_DIR}/generated/shell/context/build_settings.h @ONLY)
target_include_directories(qm_shell PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/generated)
