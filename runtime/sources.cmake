# The runtime's sources, named once for the program's build and for the fuzz targets' build.
set(DATORA_RUNTIME_SOURCES
  Convert.cpp
  DateFormatter.cpp
  DateValue.cpp
  LocaleTexts.cpp
  Utf8.cpp)
