#pragma once
// Whether the ray casts and the trigger pass's box scan use vector instructions. On x86-64 they are always there; the scalar
// forms give the same bits and can be built there too (define GP_SCALAR_RAYS) to check that.
#if defined(__SSE2__) && !defined(GP_SCALAR_RAYS)
#define GP_VECTOR_RAYS 1
#include <emmintrin.h>
#endif
