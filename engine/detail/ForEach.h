// ENGINE_FOR_EACH(M, ctx, a, b, c) expands to M(ctx, a) M(ctx, b) M(ctx, c),
// for up to 48 arguments.
#pragma once

#define ENGINE_PP_EXPAND(x) x
#define ENGINE_PP_NARGS_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, \
                         _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36, _37, _38,   \
                         _39, _40, _41, _42, _43, _44, _45, _46, _47, _48, N, ...)                                  \
    N
#define ENGINE_PP_NARGS(...)                                                                                         \
    ENGINE_PP_EXPAND(ENGINE_PP_NARGS_(__VA_ARGS__, 48, 47, 46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33,  \
                                      32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14,   \
                                      13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1))
#define ENGINE_PP_CAT_(a, b) a##b
#define ENGINE_PP_CAT(a, b) ENGINE_PP_CAT_(a, b)

#define ENGINE_FE_1(M, c, x) M(c, x)
#define ENGINE_FE_2(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_1(M, c, __VA_ARGS__))
#define ENGINE_FE_3(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_2(M, c, __VA_ARGS__))
#define ENGINE_FE_4(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_3(M, c, __VA_ARGS__))
#define ENGINE_FE_5(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_4(M, c, __VA_ARGS__))
#define ENGINE_FE_6(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_5(M, c, __VA_ARGS__))
#define ENGINE_FE_7(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_6(M, c, __VA_ARGS__))
#define ENGINE_FE_8(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_7(M, c, __VA_ARGS__))
#define ENGINE_FE_9(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_8(M, c, __VA_ARGS__))
#define ENGINE_FE_10(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_9(M, c, __VA_ARGS__))
#define ENGINE_FE_11(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_10(M, c, __VA_ARGS__))
#define ENGINE_FE_12(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_11(M, c, __VA_ARGS__))
#define ENGINE_FE_13(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_12(M, c, __VA_ARGS__))
#define ENGINE_FE_14(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_13(M, c, __VA_ARGS__))
#define ENGINE_FE_15(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_14(M, c, __VA_ARGS__))
#define ENGINE_FE_16(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_15(M, c, __VA_ARGS__))
#define ENGINE_FE_17(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_16(M, c, __VA_ARGS__))
#define ENGINE_FE_18(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_17(M, c, __VA_ARGS__))
#define ENGINE_FE_19(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_18(M, c, __VA_ARGS__))
#define ENGINE_FE_20(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_19(M, c, __VA_ARGS__))
#define ENGINE_FE_21(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_20(M, c, __VA_ARGS__))
#define ENGINE_FE_22(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_21(M, c, __VA_ARGS__))
#define ENGINE_FE_23(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_22(M, c, __VA_ARGS__))
#define ENGINE_FE_24(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_23(M, c, __VA_ARGS__))
#define ENGINE_FE_25(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_24(M, c, __VA_ARGS__))
#define ENGINE_FE_26(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_25(M, c, __VA_ARGS__))
#define ENGINE_FE_27(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_26(M, c, __VA_ARGS__))
#define ENGINE_FE_28(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_27(M, c, __VA_ARGS__))
#define ENGINE_FE_29(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_28(M, c, __VA_ARGS__))
#define ENGINE_FE_30(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_29(M, c, __VA_ARGS__))
#define ENGINE_FE_31(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_30(M, c, __VA_ARGS__))
#define ENGINE_FE_32(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_31(M, c, __VA_ARGS__))
#define ENGINE_FE_33(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_32(M, c, __VA_ARGS__))
#define ENGINE_FE_34(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_33(M, c, __VA_ARGS__))
#define ENGINE_FE_35(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_34(M, c, __VA_ARGS__))
#define ENGINE_FE_36(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_35(M, c, __VA_ARGS__))
#define ENGINE_FE_37(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_36(M, c, __VA_ARGS__))
#define ENGINE_FE_38(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_37(M, c, __VA_ARGS__))
#define ENGINE_FE_39(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_38(M, c, __VA_ARGS__))
#define ENGINE_FE_40(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_39(M, c, __VA_ARGS__))
#define ENGINE_FE_41(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_40(M, c, __VA_ARGS__))
#define ENGINE_FE_42(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_41(M, c, __VA_ARGS__))
#define ENGINE_FE_43(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_42(M, c, __VA_ARGS__))
#define ENGINE_FE_44(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_43(M, c, __VA_ARGS__))
#define ENGINE_FE_45(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_44(M, c, __VA_ARGS__))
#define ENGINE_FE_46(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_45(M, c, __VA_ARGS__))
#define ENGINE_FE_47(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_46(M, c, __VA_ARGS__))
#define ENGINE_FE_48(M, c, x, ...) M(c, x) ENGINE_PP_EXPAND(ENGINE_FE_47(M, c, __VA_ARGS__))

#define ENGINE_FOR_EACH(M, c, ...) \
    ENGINE_PP_EXPAND(ENGINE_PP_CAT(ENGINE_FE_, ENGINE_PP_NARGS(__VA_ARGS__))(M, c, __VA_ARGS__))
