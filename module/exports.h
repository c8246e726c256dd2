#pragma once
// The module's four exported functions, as hosts call them. Hosts load the library at run
// time and look the functions up by name; the pointer types below match the exports.
// Errors inside an export reach the host as C++ exceptions derived from std::exception
// (what() is the message text); see HOST_CONTRACT.md.

#include "module/connection_text_limit.h"

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#define R20_CALL __stdcall
#ifdef R20_BUILDING_MODULE
#define R20_EXPORT __declspec(dllexport)
#else
#define R20_EXPORT __declspec(dllimport)
#endif
#else
#define R20_CALL
#define R20_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// Sets the connection parameters from the text (lines NAME=value: SERVER NAME, USER NAME,
// PASSWORD, DEFAULT COMPANY) and opens the connection. The first two arguments are ignored.
R20_EXPORT void R20_CALL DBSyncXE(std::int32_t, std::int32_t, const char *parametros);

// Switches the session to another company (not remembered across reconnects).
R20_EXPORT void R20_CALL SetEmpresa(double empresa);

// Opens a new report window; modal (non-zero) returns after it closes, non-modal at once.
R20_EXPORT void R20_CALL Ex_F_RRastreabilidadeSinteseDesossaV6(std::int32_t, std::uint8_t modal);

// Frees the module's objects; call once before unloading the library.
R20_EXPORT void R20_CALL LibExit();
}

namespace r20module {

using DBSyncXE_t = void(R20_CALL *)(std::int32_t, std::int32_t, const char *);
using SetEmpresa_t = void(R20_CALL *)(double);
using ExReport_t = void(R20_CALL *)(std::int32_t, std::uint8_t);
using LibExit_t = void(R20_CALL *)();
} // namespace r20module
