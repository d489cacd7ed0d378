# Precompiled headers: the Qt and GoogleTest headers nearly every source file includes, parsed once per
# build rather than once per file. GCC takes a precompiled header only where the flags, and every macro
# defined when it was made, are those it was made with; so each set is made by a target of its own that
# defines nothing but what all its users define (no <target>_EXPORTS, no test folder), and reused:
#   - Qt's (talvorn_pch_qt), for every target on the client's libraries without GoogleTest;
#   - Qt's with GoogleTest's (talvorn_pch_tests), for the targets on GoogleTest, once testsupport exists.
# QtTest stays out of both: it tests QT_TESTCASE_BUILDDIR, which names each test program's folder.
# A target that no longer matches its set is told by -Winvalid-pch, which CMake adds.

# ccache caches a source built on a precompiled header only when told to overlook the macros and time
# stamps it cannot see there; set before any target is made.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache$" AND NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

set(TALVORN_PCH_QT
  <algorithm> <functional> <map> <memory> <optional> <string> <utility> <vector>
  <QtCore/QByteArray> <QtCore/QCoreApplication> <QtCore/QDate> <QtCore/QDateTime> <QtCore/QDebug>
  <QtCore/QDir> <QtCore/QEvent> <QtCore/QFile> <QtCore/QHash> <QtCore/QList> <QtCore/QMap>
  <QtCore/QObject> <QtCore/QPointer> <QtCore/QRegularExpression> <QtCore/QString> <QtCore/QStringList>
  <QtCore/QTemporaryDir> <QtCore/QTimer> <QtCore/QUrl> <QtCore/QVariant>
  <QtGui/QAction> <QtGui/QColor> <QtGui/QFont> <QtGui/QKeyEvent> <QtGui/QMouseEvent> <QtGui/QPainter>
  <QtGui/QPixmap>
  <QtWidgets/QAbstractItemView> <QtWidgets/QApplication> <QtWidgets/QCheckBox> <QtWidgets/QComboBox>
  <QtWidgets/QDialog> <QtWidgets/QFrame> <QtWidgets/QGridLayout> <QtWidgets/QGroupBox>
  <QtWidgets/QHBoxLayout> <QtWidgets/QHeaderView> <QtWidgets/QLabel> <QtWidgets/QLineEdit>
  <QtWidgets/QListWidget> <QtWidgets/QMdiArea> <QtWidgets/QMdiSubWindow> <QtWidgets/QMenuBar>
  <QtWidgets/QProgressBar> <QtWidgets/QPushButton> <QtWidgets/QRadioButton> <QtWidgets/QScrollBar>
  <QtWidgets/QStyle> <QtWidgets/QTabBar> <QtWidgets/QTableView> <QtWidgets/QTabWidget>
  <QtWidgets/QTreeWidget> <QtWidgets/QVBoxLayout> <QtWidgets/QWidget>
  <QtNetwork/QNetworkAccessManager> <QtNetwork/QNetworkReply> <QtNetwork/QNetworkRequest>
)
set(TALVORN_PCH_TESTS ${TALVORN_PCH_QT} <gtest/gtest.h>)

# Whether `target` reaches `wanted` through what it links, or what its libraries pass on to it.
function(_talvorn_reaches target wanted out)
  set(seen "")
  set(todo ${target})
  set(found FALSE)
  while(todo AND NOT found)
    list(POP_FRONT todo t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(imported ${t} IMPORTED)
    get_target_property(type ${t} TYPE)
    set(links "")
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY" AND t STREQUAL target)
      get_target_property(links ${t} LINK_LIBRARIES)
    else()
      get_target_property(links ${t} INTERFACE_LINK_LIBRARIES)
    endif()
    foreach(l IN LISTS links)
      if(l STREQUAL wanted)
        set(found TRUE)
      elseif(NOT l MATCHES "[$<>]")   # $<LINK_ONLY:...> passes on no headers
        list(APPEND todo ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(_talvorn_targets_under dir out)
  get_directory_property(targets DIRECTORY ${dir} BUILDSYSTEM_TARGETS)
  get_directory_property(subdirs DIRECTORY ${dir} SUBDIRECTORIES)
  foreach(d IN LISTS subdirs)
    _talvorn_targets_under(${d} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Gives every C++ target on the client's libraries its set; called once all targets are defined.
function(talvorn_precompile_headers)
  if(NOT TARGET adapters)
    return()
  endif()
  # a set is made with a source file of its maker's, which holds nothing
  set(empty ${CMAKE_BINARY_DIR}/talvorn_pch.cpp)
  file(CONFIGURE OUTPUT ${empty} CONTENT "")
  add_library(talvorn_pch_qt OBJECT ${empty})
  target_link_libraries(talvorn_pch_qt PRIVATE Qt6::Widgets Qt6::PrintSupport Qt6::Network)
  target_precompile_headers(talvorn_pch_qt PRIVATE ${TALVORN_PCH_QT})
  set(donors talvorn_pch_qt)
  if(TARGET testsupport)
    find_package(GTest REQUIRED)
    add_library(talvorn_pch_tests OBJECT ${empty})
    target_link_libraries(talvorn_pch_tests PRIVATE Qt6::Widgets Qt6::PrintSupport Qt6::Network GTest::gtest)
    target_precompile_headers(talvorn_pch_tests PRIVATE ${TALVORN_PCH_TESTS})
    list(APPEND donors talvorn_pch_tests)
  endif()
  set_target_properties(${donors} PROPERTIES AUTOMOC OFF)
  _talvorn_targets_under(${PROJECT_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(t IN_LIST donors OR NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    _talvorn_reaches(${t} adapters on_client)
    if(NOT on_client AND NOT t STREQUAL adapters)
      continue()
    endif()
    _talvorn_reaches(${t} GTest::gtest with_gtest)
    if(with_gtest AND TARGET testsupport)
      target_precompile_headers(${t} REUSE_FROM talvorn_pch_tests)
    elseif(NOT with_gtest)
      target_precompile_headers(${t} REUSE_FROM talvorn_pch_qt)
    endif()
  endforeach()
endfunction()
