# The list filters: the five filter dialogs, their stored values and the two row filters.
add_library(search_filters STATIC
  ${CMAKE_CURRENT_LIST_DIR}/siur.cpp ${CMAKE_CURRENT_LIST_DIR}/siur.h
  ${CMAKE_CURRENT_LIST_DIR}/frmSia.cpp ${CMAKE_CURRENT_LIST_DIR}/frmSia.h
  ${CMAKE_CURRENT_LIST_DIR}/frmSiaEmnr.cpp ${CMAKE_CURRENT_LIST_DIR}/frmSiaEmnr.h
  ${CMAKE_CURRENT_LIST_DIR}/frmSiaLod.cpp ${CMAKE_CURRENT_LIST_DIR}/frmSiaLod.h
  ${CMAKE_CURRENT_LIST_DIR}/frmSiaSvfn.cpp ${CMAKE_CURRENT_LIST_DIR}/frmSiaSvfn.h
  ${CMAKE_CURRENT_LIST_DIR}/frmSiaTeg.cpp ${CMAKE_CURRENT_LIST_DIR}/frmSiaTeg.h
)
target_include_directories(search_filters PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(search_filters PUBLIC core adapters Qt6::Widgets)
