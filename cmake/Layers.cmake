# The program's layers, each an object library that compiles against what it may use and nothing
# else. Each layer sees an include tree of its own under layers/ in the build folder: symbolic
# links to its folder and to the folders and headers of the layers below that it uses. An
# include of anything else fails to build, and so does a Qt module the layer does not name.
# Every folder's sources are globbed: a new file needs no edit here, a new header that another
# layer is to see does. The objects of all layers make up kitebox_core, which the program, the
# tests, the benchmark driver and the fuzz targets link.
#
#   packets                            plain C++, no Qt: the readers the ICMP helper shares
#   platform                           Qt Core, Network: our layer over the operating system
#   desktop                            platform; Qt Core, Gui: what the desktop's services carry
#   lookups                            platform; Qt Core, Network
#   icmp                               packets, platform, lookups; Qt Core, Network; asio
#   http                               nothing of ours; Qt Core, Network: the one HTTP client
#   dns                                http; Qt Core, Network; ldns, libunbound
#   process                            nothing of ours; Qt Core, Widgets: the process-wide
#                                      objects (the context, the quit, the open dialogs)
#   tools                              dns, http, icmp's face, platform, lookups, process;
#                                      Qt Core, Network
#   dialogs                            desktop, process; Qt Widgets
#   update                             http, platform, desktop, dialogs, process; Qt Widgets,
#                                      Network
#   gui                                dns, http, tools, dialogs, update, icmp's face, platform,
#                                      desktop, lookups, process; Qt Widgets, Network, Svg
#   app                                everything; main.cpp links kitebox_core

set(KB_LAYERS_DIR ${CMAKE_BINARY_DIR}/layers)

# kb_view(NAME PATH...): an interface target whose include tree holds links to PATHs (folders or
# files, relative to the source root).
function(kb_view name)
  set(root ${KB_LAYERS_DIR}/${name})
  file(REMOVE_RECURSE ${root}) # removes the links, never what they point to
  foreach(path ${ARGN})
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${root})
endfunction()

# kb_layer(NAME SOURCES... SEES view... QT module...): an object library of SOURCES.
function(kb_layer name)
  cmake_parse_arguments(arg "" "" "SOURCES;SEES;QT" ${ARGN})
  add_library(${name} OBJECT ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_SEES} Threads::Threads)
  foreach(module ${arg_QT})
    target_link_libraries(${name} PRIVATE Qt5::${module})
  endforeach()
  target_include_directories(${name} PRIVATE ${CMAKE_BINARY_DIR}/generated)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${name} PRIVATE -Wall -Wextra)
  endif()
endfunction()

function(kb_glob out)
  file(GLOB found CONFIGURE_DEPENDS ${ARGN})
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# One platform file per interface, picked by the build.
if(WIN32)
  set(KB_PLATFORM_SUFFIX win)
else()
  set(KB_PLATFORM_SUFFIX linux)
endif()

kb_view(kb_view_platform platform)
kb_view(kb_view_packets packets)
kb_view(kb_view_desktop desktop)
kb_view(kb_view_lookups lookups)
kb_view(kb_view_icmp icmp)
# What the layers above see of icmp/: the protocol's numbers, the time stamp, the results'
# records, what the tabs may ask of the tools engine and how they hear its results, not the engine
# (and with it asio), which only app/ builds.
kb_view(kb_view_icmp_face icmp/cxIcmpProtocol.h icmp/cxMicroTime.h icmp/cxIcmpResultReceiver.h
        icmp/cxIcmpToolEngine.h icmp/sxPingResult.h icmp/sxTraceHop.h)
kb_view(kb_view_process process)
kb_view(kb_view_http http)
kb_view(kb_view_dns dns)
kb_view(kb_view_tools tools)
kb_view(kb_view_dialogs dialogs)
kb_view(kb_view_update update)
kb_view(kb_view_gui gui)
target_include_directories(kb_view_icmp INTERFACE ${ASIO_INCLUDE_DIR})
target_compile_definitions(kb_view_icmp INTERFACE ${KB_ASIO_DEFINITIONS})

# The packet readers that the engine and the ICMP helper share: plain C++ without Qt, a static
# library that the helper links as it links its own readers (icmphelper/CMakeLists.txt).
kb_glob(KB_PACKETS_SOURCES packets/*.cpp packets/*.h)
add_library(kb_packets STATIC ${KB_PACKETS_SOURCES})
target_link_libraries(kb_packets PUBLIC kb_view_packets)
set_target_properties(kb_packets PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(kb_packets PRIVATE -Wall -Wextra)
endif()

kb_glob(KB_PLATFORM_SOURCES platform/*.h platform/*_${KB_PLATFORM_SUFFIX}.cpp)
kb_layer(kb_platform SOURCES ${KB_PLATFORM_SOURCES} SEES kb_view_platform QT Core Network)

kb_glob(KB_DESKTOP_SOURCES desktop/*.cpp desktop/*.h)
kb_layer(kb_desktop SOURCES ${KB_DESKTOP_SOURCES} SEES kb_view_desktop kb_view_platform QT Core Gui)

kb_glob(KB_LOOKUP_SOURCES lookups/*.cpp lookups/*.h)
kb_layer(kb_lookups SOURCES ${KB_LOOKUP_SOURCES} SEES kb_view_lookups kb_view_platform
         QT Core Network)

kb_glob(KB_ICMP_SOURCES icmp/*.cpp icmp/*.h)
kb_layer(kb_icmp SOURCES ${KB_ICMP_SOURCES}
         SEES kb_view_icmp kb_view_packets kb_view_platform kb_view_lookups QT Core Network)

kb_glob(KB_PROCESS_SOURCES process/*.cpp process/*.h)
kb_layer(kb_process SOURCES ${KB_PROCESS_SOURCES} SEES kb_view_process QT Core Widgets)

kb_glob(KB_HTTP_SOURCES http/*.cpp http/*.h)
kb_layer(kb_http SOURCES ${KB_HTTP_SOURCES} SEES kb_view_http QT Core Network)

kb_glob(KB_DNS_SOURCES dns/*.cpp dns/*.h)
kb_layer(kb_dns SOURCES ${KB_DNS_SOURCES} SEES kb_view_dns kb_view_http QT Core Network)

kb_glob(KB_TOOLS_SOURCES tools/*.cpp tools/*.h)
kb_layer(kb_tools SOURCES ${KB_TOOLS_SOURCES}
         SEES kb_view_tools kb_view_dns kb_view_http kb_view_icmp_face kb_view_platform
              kb_view_lookups kb_view_process
         QT Core Network)

kb_glob(KB_DIALOGS_SOURCES dialogs/*.cpp dialogs/*.h dialogs/*.ui)
kb_layer(kb_dialogs SOURCES ${KB_DIALOGS_SOURCES}
         SEES kb_view_dialogs kb_view_desktop kb_view_process QT Core Gui Widgets Network)

kb_glob(KB_UPDATE_SOURCES update/*.cpp update/*.h)
kb_layer(kb_update SOURCES ${KB_UPDATE_SOURCES}
         SEES kb_view_update kb_view_http kb_view_platform kb_view_desktop kb_view_dialogs
              kb_view_process
         QT Core Gui Widgets Network)

kb_glob(KB_GUI_SOURCES gui/*.cpp gui/*.h gui/*.ui gui/*.qrc)
kb_layer(kb_gui SOURCES ${KB_GUI_SOURCES}
         SEES kb_view_gui kb_view_dns kb_view_http kb_view_tools kb_view_dialogs kb_view_update
              kb_view_icmp_face kb_view_platform kb_view_desktop kb_view_lookups kb_view_process
         QT Core Gui Widgets Network Svg)

kb_glob(KB_APP_SOURCES app/*.cpp app/*.h)
list(REMOVE_ITEM KB_APP_SOURCES ${CMAKE_SOURCE_DIR}/app/main.cpp)
kb_layer(kb_app SOURCES ${KB_APP_SOURCES} SEES kb_view_icmp QT Core Gui Widgets Network)
target_include_directories(kb_app PRIVATE ${CMAKE_SOURCE_DIR})

set(KB_LAYERS kb_platform kb_desktop kb_lookups kb_icmp kb_process kb_http kb_dns kb_tools
    kb_dialogs kb_update kb_gui kb_app)
