include("${CMAKE_CURRENT_LIST_DIR}/hanjaTargets.cmake")
