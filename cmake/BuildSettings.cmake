# Identity and service addresses of the program: plain build-time settings, kept in one place.
set(KB_APPLICATION_NAME "Kitebox" CACHE STRING "Application name (also the data directory's name)")
set(KB_PRODUCT_NAME "Kitebox" CACHE STRING "Product display name")
set(KB_MAKER_NAME "Orvanto" CACHE STRING "Maker shown in the copyright line")
set(KB_INFO_BUTTON_TEXT "Part of Orvanto Keelwatch" CACHE STRING "Caption of the window's info button")
set(KB_DOCUMENTATION_URL "https://docs.kitebox.example/" CACHE STRING "Documentation address")
set(KB_PRODUCT_URL "https://keelwatch.example/" CACHE STRING "Product page address")
set(KB_MAKER_URL "https://orvanto.example/" CACHE STRING "Maker site address")
set(KB_UPDATE_CHECK_URL "https://update.kitebox.example/version" CACHE STRING "Update check address")
set(KB_WHOIS_ROOT_SERVER "whois.iana.org" CACHE STRING "Root whois server")
set(KB_RDAP_BOOTSTRAP_URL "https://data.iana.org/rdap/" CACHE STRING "Base address of the RDAP bootstrap files (dns.json, ipv4.json, ipv6.json)")
set(KB_INSTALLER_PROGRAM "xdg-open" CACHE STRING "Program that takes a downloaded update package (Linux)")
# Installed layout, relative to the prefix: the program reads its files beside itself, and
# Help > Documentation finds the user guide from the program's directory.
set(KB_PROGRAM_DIR lib/kitebox)
set(KB_GUIDE_DIR share/doc/kitebox/guide)
file(RELATIVE_PATH KB_GUIDE_FROM_PROGRAM /${KB_PROGRAM_DIR} /${KB_GUIDE_DIR})
configure_file(${CMAKE_SOURCE_DIR}/cmake/kbBuildSettings.h.in
               ${CMAKE_BINARY_DIR}/generated/kbBuildSettings.h @ONLY)
