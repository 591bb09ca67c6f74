# Precompiled headers: the standard and Qt headers most units include, parsed once per kind of
# target instead of once per unit.
#
# A target gets the headers of the highest Qt layer it already depends on (Core, Gui or Widgets),
# never more, so a unit that forgets an include still fails to compile the way it would without
# precompiled headers, and the report engine's core still cannot use a widget. Product code and
# tests are compiled with different string-cast definitions, which the Qt headers read, so each
# layer has a product and a test header set. A header set is compiled once, in a small object
# library of its own, and every target of its kind reuses it: a test program of one unit pays
# nothing for it. GCC checks that a reused header was compiled with the same definitions
# (-Winvalid-pch, an error under -Werror), so a target whose flags drift from its set's fails to
# build instead of silently parsing everything again.
#
# Call kalmo_precompile_headers() once, after every target is defined.

set(KALMO_PCH_CORE
  <algorithm> <cmath> <cstdint> <functional> <map> <memory> <optional> <stdexcept> <utility>
  <vector> <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash>
  <QList> <QLocale> <QObject> <QPointer> <QRegularExpression> <QSet> <QString> <QStringList>
  <QTimer> <QUrl> <QVariant>)
set(KALMO_PCH_GUI <QColor> <QFont> <QFontMetricsF> <QGuiApplication> <QImage> <QKeyEvent>
  <QPageLayout> <QPainter>)
set(KALMO_PCH_WIDGETS <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QFrame>
  <QHBoxLayout> <QHeaderView> <QLabel> <QLineEdit> <QMenu> <QMessageBox> <QTableView>
  <QToolButton> <QVBoxLayout> <QWidget>)
set(KALMO_PCH_PRINTSUPPORT <QPrinter>)
set(KALMO_PCH_TEST <QTest> <QSignalSpy> <QTemporaryDir>)

# kalmo_link_closure(TARGET OUT): every target TARGET uses (its link libraries and, through
# them, their usage requirements), imported Qt targets included. Link-only entries (a static
# library's private dependencies) give no headers and are left out.
function(kalmo_link_closure target out)
  set(seen)
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(type ${t} TYPE)
    set(libs)
    if(t STREQUAL target AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(libs ${t} LINK_LIBRARIES)
    endif()
    get_target_property(ilibs ${t} INTERFACE_LINK_LIBRARIES)
    foreach(l IN LISTS libs ilibs)
      if(l AND NOT l MATCHES "^\\$<LINK_ONLY:" AND NOT l MATCHES "-NOTFOUND$")
        list(APPEND todo ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The header set of one kind, made the first time a target of that kind asks for it. A kind is
# the Qt modules a target uses (each defines a QT_<MODULE>_LIB macro, and GCC takes a header set
# only where the same macros are defined) and whether it is test code.
function(kalmo_pch_target modules test out)
  set(name kalmo_pch)
  set(headers ${KALMO_PCH_CORE})
  set(qt Qt6::Core)
  foreach(m Gui Widgets PrintSupport Test)
    if(m IN_LIST modules)
      string(TOLOWER ${m} lower)
      string(APPEND name _${lower})
      string(TOUPPER ${m} upper)
      list(APPEND headers ${KALMO_PCH_${upper}})
      list(APPEND qt Qt6::${m})
    endif()
  endforeach()
  if(test)
    string(APPEND name _testcode)
  endif()
  if(NOT TARGET ${name})
    add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_link_libraries(${name} PRIVATE ${qt})
    if(test)
      kalmo_warnings(${name} TEST)
    else()
      kalmo_warnings(${name})
    endif()
    target_precompile_headers(${name} PRIVATE ${headers})
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# AUTOMOC compiles one unit per target with the meta-object code of its headers, empty where no
# header declares a Q_OBJECT, Q_GADGET or Q_NAMESPACE (most targets: a test's class is in its
# .cpp, whose .moc the .cpp includes). Loading a header set costs more than compiling an empty
# unit, so an empty one is compiled without it.
function(kalmo_skip_empty_moc_unit target)
  get_target_property(automoc ${target} AUTOMOC)
  if(NOT automoc)
    return()
  endif()
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(headers)
  foreach(src IN LISTS sources)
    if(NOT IS_ABSOLUTE ${src})
      set(src ${dir}/${src})
    endif()
    if(src MATCHES "\\.h$")
      list(APPEND headers ${src})
    elseif(src MATCHES "\\.cpp$")
      # moc also reads the header beside a source, listed or not
      string(REGEX REPLACE "\\.cpp$" ".h" header ${src})
      list(APPEND headers ${header})
    endif()
  endforeach()
  foreach(header IN LISTS headers)
    if(EXISTS ${header})
      file(STRINGS ${header} lines REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
      if(lines)
        return()
      endif()
    endif()
  endforeach()
  get_target_property(bindir ${target} BINARY_DIR)
  set_source_files_properties(${bindir}/${target}_autogen/mocs_compilation.cpp
                              TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

function(kalmo_project_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    kalmo_project_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# A header set costs about as much to compile as a few units do to parse the headers it holds, so
# a kind with fewer units than this compiles without one.
set(KALMO_PCH_MIN_UNITS 6)

function(kalmo_precompile_headers)
  if(NOT KALMO_PCH)
    return()
  endif()
  kalmo_project_targets(${PROJECT_SOURCE_DIR} targets)
  # First the kind of each target and the units of each kind, then a header set for the kinds
  # with enough units.
  set(kinds)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    # A sanitizer defines macros of its own that the Qt headers read.
    get_target_property(options ${t} COMPILE_OPTIONS)
    if(options MATCHES "-fsanitize")
      continue()
    endif()
    kalmo_link_closure(${t} closure)
    if(NOT "Qt6::Core" IN_LIST closure)
      continue()
    endif()
    set(modules)
    foreach(m Gui Widgets PrintSupport Test)
      if("Qt6::${m}" IN_LIST closure)
        list(APPEND modules ${m})
      endif()
    endforeach()
    get_target_property(defs ${t} COMPILE_DEFINITIONS)
    if("QT_RESTRICTED_CAST_FROM_ASCII" IN_LIST defs)
      set(test ON)
    elseif("QT_NO_CAST_FROM_ASCII" IN_LIST defs)
      set(test OFF)
    else()
      continue() # not compiled with the project's warnings and definitions
    endif()
    string(JOIN "+" kind ${test} ${modules})
    get_target_property(sources ${t} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources units)
    math(EXPR units_${kind} "${units_${kind}} + ${units}")
    list(APPEND kinds ${kind})
    set(targets_${kind} ${targets_${kind}} ${t})
  endforeach()
  list(REMOVE_DUPLICATES kinds)
  foreach(kind IN LISTS kinds)
    if(units_${kind} LESS KALMO_PCH_MIN_UNITS)
      continue()
    endif()
    string(REPLACE "+" ";" parts ${kind})
    list(POP_FRONT parts test)
    kalmo_pch_target("${parts}" ${test} pch)
    foreach(t IN LISTS targets_${kind})
      target_precompile_headers(${t} REUSE_FROM ${pch})
      kalmo_skip_empty_moc_unit(${t})
    endforeach()
  endforeach()
endfunction()
