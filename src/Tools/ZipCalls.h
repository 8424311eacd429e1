#pragma once

#include <zip.h>

// The libzip functions the archiver uses, handed out by the ZIP module (ZipModule.cpp,
// libtarnix_zip.so), which links libzip: the program opens it on the first archive, so neither
// libzip nor the libraries it brings are loaded and relocated at every start, and the loader
// binds each function by its version as for any linked library.
#define TARNIX_ZIP_CALLS(CALL)                                                                     \
    CALL(zip_close)                                                                                \
    CALL(zip_dir_add)                                                                              \
    CALL(zip_discard)                                                                              \
    CALL(zip_error_code_system)                                                                    \
    CALL(zip_error_fini)                                                                           \
    CALL(zip_error_init)                                                                           \
    CALL(zip_error_set)                                                                            \
    CALL(zip_error_system_type)                                                                    \
    CALL(zip_error_to_data)                                                                        \
    CALL(zip_file_add)                                                                             \
    CALL(zip_file_set_external_attributes)                                                         \
    CALL(zip_file_set_mtime)                                                                       \
    CALL(zip_get_error)                                                                            \
    CALL(zip_get_num_entries)                                                                      \
    CALL(zip_open)                                                                                 \
    CALL(zip_register_cancel_callback_with_state)                                                  \
    CALL(zip_set_file_compression)                                                                 \
    CALL(zip_source_buffer)                                                                        \
    CALL(zip_source_free)                                                                          \
    CALL(zip_source_function)                                                                      \
    CALL(zip_source_make_command_bitmap)                                                           \
    CALL(zip_stat_init)                                                                            \
    CALL(zip_strerror)

struct ZipCalls {
#define TARNIX_ZIP_MEMBER(name) decltype(&::name) name = nullptr;
    TARNIX_ZIP_CALLS(TARNIX_ZIP_MEMBER)
#undef TARNIX_ZIP_MEMBER

    // The module's one function, `const ZipCalls* tarnix_zip_calls()`.
    static constexpr char moduleEntry[] = "tarnix_zip_calls";
};
