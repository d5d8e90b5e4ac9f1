// ENGINE_JSON_DETAIL_FOR_EACH(m, a, b, c) expands to m(a) m(b) m(c), on the
// engine's shared macro iteration (up to 256 arguments; empty lists allowed).
#pragma once
#include "engine/detail/ForEach.h"

#define ENGINE_JSON_DETAIL_APPLY(m, x) m(x)
#define ENGINE_JSON_DETAIL_FOR_EACH(m, ...) ENGINE_FOR_EACH(ENGINE_JSON_DETAIL_APPLY, m, __VA_ARGS__)
