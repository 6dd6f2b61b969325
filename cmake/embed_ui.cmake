# Builds the user interface (npm + Angular) and packs its output into one zstd blob that the shell
# pulls in with .incbin, together with a generated index of the files.

set(ui_dir ${CMAKE_SOURCE_DIR}/ui)
set(ui_dist ${ui_dir}/dist/pellora/browser)
set(generated ${CMAKE_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${generated})

add_executable(pellora_pack tools/pack_assets.cpp)
target_link_libraries(pellora_pack PRIVATE PkgConfig::ZSTD)

if(PELLORA_BUILD_UI AND EXISTS ${ui_dir}/package.json)
    find_program(NPM npm REQUIRED)
    file(GLOB_RECURSE ui_inputs CONFIGURE_DEPENDS ${ui_dir}/src/* ${ui_dir}/public/*)
    list(APPEND ui_inputs ${ui_dir}/angular.json ${ui_dir}/package.json ${ui_dir}/tsconfig.json
        ${ui_dir}/tsconfig.app.json)
    add_custom_command(
        OUTPUT ${ui_dir}/node_modules/.package-lock.json
        COMMAND ${CMAKE_SOURCE_DIR}/scripts/npm-install-if-needed ${ui_dir}
        DEPENDS ${ui_dir}/package-lock.json
        WORKING_DIRECTORY ${ui_dir}
        COMMENT "Installing the user interface's npm packages"
        USES_TERMINAL)
    add_custom_command(
        OUTPUT ${generated}/ui.stamp
        COMMAND ${CMAKE_COMMAND} -E env NG_CLI_ANALYTICS=false
            ${ui_dir}/node_modules/.bin/ng build --configuration production
        COMMAND ${CMAKE_COMMAND} -E touch ${generated}/ui.stamp
        DEPENDS ${ui_inputs} ${ui_dir}/node_modules/.package-lock.json
        WORKING_DIRECTORY ${ui_dir}
        COMMENT "Building the user interface"
        USES_TERMINAL)
    set(ui_source_dir ${ui_dist})
    set(ui_stamp ${generated}/ui.stamp)
else()
    # Without the user interface build the shell serves a one-page notice.
    set(ui_source_dir ${CMAKE_SOURCE_DIR}/shell/common/fallback_ui)
    file(GLOB ui_stamp CONFIGURE_DEPENDS ${ui_source_dir}/*)
endif()

add_custom_command(
    OUTPUT ${generated}/ui_assets.bin ${generated}/ui_assets_index.cpp
    COMMAND pellora_pack ${ui_source_dir} ${generated}/ui_assets.bin ${generated}/ui_assets_index.cpp
    DEPENDS pellora_pack ${ui_stamp}
    COMMENT "Packing the user interface")

add_library(pellora_assets STATIC ${generated}/ui_assets_index.cpp)
target_link_libraries(pellora_assets PUBLIC pellora_shell_common)
set_source_files_properties(${generated}/ui_assets_index.cpp PROPERTIES OBJECT_DEPENDS ${generated}/ui_assets.bin)
