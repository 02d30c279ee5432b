# Installation: the shared library (with its SONAME), the header, the simulated board, a
# pkg-config file (vantor-api.pc) and a CMake package (find_package(VantorApi CONFIG), target
# Vantor::api). Every installed path is relative to the install prefix.
include(CMakePackageConfigHelpers)

set(VANTOR_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/VantorApi)

install(TARGETS vantor_api EXPORT VantorApiTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime
                NAMELINK_COMPONENT development
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
install(FILES ${PROJECT_SOURCE_DIR}/include/vantor_api.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
install(TARGETS vantor-boardsim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)

install(EXPORT VantorApiTargets NAMESPACE Vantor:: FILE VantorApiTargets.cmake
        DESTINATION ${VANTOR_CMAKE_PACKAGE_DIR} COMPONENT development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/VantorApiConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/VantorApiConfig.cmake
                              INSTALL_DESTINATION ${VANTOR_CMAKE_PACKAGE_DIR})
# The C interface changes only with the major version.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/VantorApiConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/VantorApiConfig.cmake
              ${PROJECT_BINARY_DIR}/VantorApiConfigVersion.cmake
        DESTINATION ${VANTOR_CMAKE_PACKAGE_DIR} COMPONENT development)

# pkg-config: the prefix is found from the .pc file's own place (cmake --install --prefix, or a
# moved tree, keeps working); absolute install directories are written as they are.
file(RELATIVE_PATH VANTOR_PC_UP "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
string(REGEX REPLACE "/$" "" VANTOR_PC_UP "${VANTOR_PC_UP}")
set(VANTOR_PC_PREFIX "\${pcfiledir}/${VANTOR_PC_UP}")
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(VANTOR_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
endif()
set(VANTOR_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
set(VANTOR_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(VANTOR_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(VANTOR_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/vantor-api.pc.in ${PROJECT_BINARY_DIR}/vantor-api.pc
               @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vantor-api.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)
