# The program's sources by folder. src/core is window-free logic (QtCore only), built into
# kestrow_core; the widgets and the windows of the three subsystems are built into kestrow_ui; the
# start-up order into kestrow_app, which the program and the start-up tests share.
file(GLOB KESTROW_CORE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/core/*.cpp)
file(GLOB KESTROW_UI_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/widgets/*.cpp
  ${CMAKE_SOURCE_DIR}/src/payroll/*.cpp ${CMAKE_SOURCE_DIR}/src/payroll/*.ui
  ${CMAKE_SOURCE_DIR}/src/reports/*.cpp ${CMAKE_SOURCE_DIR}/src/reports/*.ui
  ${CMAKE_SOURCE_DIR}/src/accessories/*.cpp ${CMAKE_SOURCE_DIR}/src/accessories/*.ui)
# The headers too: a header added beside a new source makes the automatic moc run again (its rule
# otherwise knows only the headers it has already seen).
file(GLOB KESTROW_CORE_HEADERS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/core/*.h)
file(GLOB KESTROW_UI_HEADERS CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/widgets/*.h ${CMAKE_SOURCE_DIR}/src/payroll/*.h
  ${CMAKE_SOURCE_DIR}/src/reports/*.h ${CMAKE_SOURCE_DIR}/src/accessories/*.h)
set(KESTROW_APP_SOURCES ${CMAKE_SOURCE_DIR}/src/app/StartupSequence.cpp)
set(KESTROW_UI_FOLDERS src/widgets src/payroll src/reports src/accessories)
