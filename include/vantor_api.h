/*
 * Vantor BERT board control library: the exported C interface.
 *
 * Every function (but APIGetAPIRev) takes the index of a board, 0 to 31, as its first argument.
 * Results are nonzero for success unless a function says otherwise.
 */
#ifndef VANTOR_API_H
#define VANTOR_API_H

#include <stdint.h>

/* Calling convention of the exports: stdcall on 32-bit Windows, the platform's own elsewhere. */
#if defined(_WIN32) && !defined(_WIN64)
#define VANTOR_CALL __stdcall
#else
#define VANTOR_CALL
#endif

/* Marks the exported functions; everything else in the library stays hidden. */
#if defined(_WIN32)
#if defined(VANTOR_BUILDING_LIBRARY)
#define VANTOR_EXPORT __declspec(dllexport)
#else
#define VANTOR_EXPORT __declspec(dllimport)
#endif
#else
#define VANTOR_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif /* VANTOR_API_H */
