# Units of the three subsystems. Window-free logic goes to KESTROW_CORE_SOURCES (QtCore only),
# windows and widgets to KESTROW_UI_SOURCES.
set(KESTROW_CORE_SOURCES
  src/core/Codec.cpp
  src/core/Errors.cpp
  src/core/Messages.cpp
  src/core/Globals.cpp
  src/core/FileUtil.cpp
  src/core/Public_r.cpp
  src/core/IniFile.cpp
  src/core/IniAccess.cpp
  src/core/Real6.cpp
  src/core/Records.cpp
  src/core/DataType.cpp
  src/core/RecordFile.cpp
  src/core/MF_Data.cpp
  src/core/MF_File.cpp
  src/core/EmployeeLookup.cpp
  src/core/QLB_R.cpp
  src/core/LzCopy.cpp
  src/core/Password.cpp
)
set(KESTROW_UI_SOURCES
  src/core/QtMessages.cpp
  src/core/Pbutton.cpp
  src/core/Label3D.cpp
  src/core/PrinterSetup.cpp
)
