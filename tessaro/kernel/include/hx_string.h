/* Text operations on zero-terminated byte strings. Apart from the two bounded copies, each
 * forwards to the C library function of the same role and adds no checks: null pointers are the
 * caller's fault. None of them touches the error slot; any thread may call them. */
#ifndef HX_STRING_H
#define HX_STRING_H

#include <stddef.h>

#include "hx_export.h"

HX_EXTERN_C_BEGIN

HX_EXPORT size_t hx_strlen(const char* text);
HX_EXPORT int hx_strcmp(const char* a, const char* b);
HX_EXPORT int hx_strncmp(const char* a, const char* b, size_t n);

/* Searches return a pointer into the searched text, or null. The terminator itself can be
 * found by the character searches; an empty pattern finds the text's start. The _cst forms
 * take and return constant texts. */
HX_EXPORT char* hx_strchr(char* text, int character);
HX_EXPORT const char* hx_strchr_cst(const char* text, int character);
HX_EXPORT char* hx_rstrchr(char* text, int character);
HX_EXPORT const char* hx_rstrchr_cst(const char* text, int character);
HX_EXPORT char* hx_strstr(char* text, const char* pattern);
HX_EXPORT const char* hx_strstr_cst(const char* text, const char* pattern);
/* These two perform no search and always return null. */
HX_EXPORT char* hx_rstrstr(char* text, const char* pattern);
HX_EXPORT const char* hx_rstrstr_cst(const char* text, const char* pattern);

/* Copies at most size - 1 characters of source and a terminator into a destination buffer of
 * size bytes. Size 0 writes nothing; size 1 writes only the terminator. */
HX_EXPORT void hx_strcpy(char* destination, const char* source, size_t size);
/* Appends at most n - 1 characters of source and a terminator after the destination's text;
 * n of 0 or 1 does nothing. n bounds the appended part, not the destination: the destination
 * needs room for its present length plus n bytes. */
HX_EXPORT void hx_strcat(char* destination, const char* source, size_t n);

/* C library parses; end (may be null) receives the first character not parsed. */
HX_EXPORT long hx_strtol(const char* text, char** end, int base);
HX_EXPORT unsigned long hx_strtoul(const char* text, char** end, int base);

HX_EXTERN_C_END

#endif
