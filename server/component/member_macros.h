#pragma once
// Preprocessor helpers that turn the one member list of plotvane_members.h
// into the C++ interface, the plain implementation methods, the dispatch
// thunks and the type information.
//
// A list entry is X(Name, DispId, Kind, ResultKind, Params...):
//   Kind        Method, Get or Put
//   ResultKind  None, Int32, VariantString or VariantBoolean (a Variant
//               holding a string or a Boolean)
//   Params      String(name), Int32(name), Double(name), Boolean(name) or
//               Unknown(name), in declaration order

#define PV_CAT(a, b) PV_CAT_I(a, b)
#define PV_CAT_I(a, b) a##b
#define PV_STRINGIZE(x) PV_STRINGIZE_I(x)
#define PV_STRINGIZE_I(x) #x
#define PV_COMMA() ,

// Number of arguments, 0 to 9.
#define PV_NARGS(...) PV_NARGS_I(__VA_OPT__(__VA_ARGS__, ) 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define PV_NARGS_I(a1, a2, a3, a4, a5, a6, a7, a8, a9, n, ...) n

// M(index, item) for each item, SEP() between them.
#define PV_FOR_EACH(M, SEP, ...) PV_CAT(PV_FE_, PV_NARGS(__VA_ARGS__))(M, SEP, __VA_ARGS__)
#define PV_FE_0(M, SEP, ...)
#define PV_FE_1(M, SEP, a) M(0, a)
#define PV_FE_2(M, SEP, a, b) PV_FE_1(M, SEP, a) SEP() M(1, b)
#define PV_FE_3(M, SEP, a, b, c) PV_FE_2(M, SEP, a, b) SEP() M(2, c)
#define PV_FE_4(M, SEP, a, b, c, d) PV_FE_3(M, SEP, a, b, c) SEP() M(3, d)
#define PV_FE_5(M, SEP, a, b, c, d, e) PV_FE_4(M, SEP, a, b, c, d) SEP() M(4, e)
#define PV_FE_6(M, SEP, a, b, c, d, e, f) PV_FE_5(M, SEP, a, b, c, d, e) SEP() M(5, f)
#define PV_FE_7(M, SEP, a, b, c, d, e, f, g) PV_FE_6(M, SEP, a, b, c, d, e, f) SEP() M(6, g)
#define PV_FE_8(M, SEP, a, b, c, d, e, f, g, h) PV_FE_7(M, SEP, a, b, c, d, e, f, g) SEP() M(7, h)
#define PV_FE_9(M, SEP, a, b, c, d, e, f, g, h, i) PV_FE_8(M, SEP, a, b, c, d, e, f, g, h) SEP() M(8, i)

// ---- Parameter items: Tag(name) ---------------------------------------------

#define PV_ITEM_TAG(item) PV_CAT(PV_ITEM_TAG_, item)
#define PV_ITEM_NAME(item) PV_CAT(PV_ITEM_NAME_, item)
#define PV_ITEM_TAG_String(name) String
#define PV_ITEM_TAG_Int32(name) Int32
#define PV_ITEM_TAG_Double(name) Double
#define PV_ITEM_TAG_Boolean(name) Boolean
#define PV_ITEM_TAG_Unknown(name) Unknown
#define PV_ITEM_NAME_String(name) name
#define PV_ITEM_NAME_Int32(name) name
#define PV_ITEM_NAME_Double(name) name
#define PV_ITEM_NAME_Boolean(name) name
#define PV_ITEM_NAME_Unknown(name) name

// Type at the interface.
#define PV_COM_TYPE_String ::plotvane::platform::com::BSTR
#define PV_COM_TYPE_Int32 ::plotvane::platform::com::LONG
#define PV_COM_TYPE_Double double
#define PV_COM_TYPE_Boolean ::plotvane::platform::com::VARIANT_BOOL
#define PV_COM_TYPE_Unknown ::plotvane::platform::com::IUnknown*

// Type of the plain implementation method.
#define PV_PLAIN_TYPE_String const std::string&
#define PV_PLAIN_TYPE_Int32 std::int32_t
#define PV_PLAIN_TYPE_Double double
#define PV_PLAIN_TYPE_Boolean bool
#define PV_PLAIN_TYPE_Unknown ::plotvane::platform::com::IUnknown*

// Interface value -> plain value: strings become UTF-8, any non-zero
// Boolean is true.
#define PV_TO_PLAIN_String(x) ::plotvane::platform::com::BstrToUtf8(x)
#define PV_TO_PLAIN_Int32(x) static_cast<std::int32_t>(x)
#define PV_TO_PLAIN_Double(x) (x)
#define PV_TO_PLAIN_Boolean(x) ((x) != 0)
#define PV_TO_PLAIN_Unknown(x) (x)

// Declared automation type and the variant field that holds it.
#define PV_VT_String ::plotvane::platform::com::VT_BSTR
#define PV_VT_Int32 ::plotvane::platform::com::VT_I4
#define PV_VT_Double ::plotvane::platform::com::VT_R8
#define PV_VT_Boolean ::plotvane::platform::com::VT_BOOL
#define PV_VT_Unknown ::plotvane::platform::com::VT_UNKNOWN
#define PV_FIELD_String bstrVal
#define PV_FIELD_Int32 lVal
#define PV_FIELD_Double dblVal
#define PV_FIELD_Boolean boolVal
#define PV_FIELD_Unknown punkVal

#define PV_COM_PARAM(i, item) PV_CAT(PV_COM_TYPE_, PV_ITEM_TAG(item)) PV_ITEM_NAME(item)
#define PV_PLAIN_PARAM(i, item) PV_CAT(PV_PLAIN_TYPE_, PV_ITEM_TAG(item)) PV_ITEM_NAME(item)
#define PV_PLAIN_PARAM_TYPE(i, item) PV_CAT(PV_PLAIN_TYPE_, PV_ITEM_TAG(item))
#define PV_TO_PLAIN_ARG(i, item) PV_CAT(PV_TO_PLAIN_, PV_ITEM_TAG(item))(PV_ITEM_NAME(item))
#define PV_THUNK_ARG(i, item) args[i].PV_CAT(PV_FIELD_, PV_ITEM_TAG(item))
#define PV_PARAM_DESC(i, item) {PV_STRINGIZE(PV_ITEM_NAME(item)), PV_CAT(PV_VT_, PV_ITEM_TAG(item))}

// ---- Member kinds and results -------------------------------------------------

// Name of the interface method: properties get get_/put_ prefixes.
#define PV_COM_NAME(Kind, Name) PV_CAT(PV_COM_NAME_, Kind)(Name)
#define PV_COM_NAME_Method(Name) Name
#define PV_COM_NAME_Get(Name) get_##Name
#define PV_COM_NAME_Put(Name) put_##Name

// Name of the plain method: a put of Foo is SetFoo, as for any property.
#define PV_PLAIN_NAME(Kind, Name) PV_CAT(PV_PLAIN_NAME_, Kind)(Name)
#define PV_PLAIN_NAME_Method(Name) Name
#define PV_PLAIN_NAME_Get(Name) Name
#define PV_PLAIN_NAME_Put(Name) Set##Name

#define PV_INVOKE_KIND_Method ::plotvane::platform::com::INVOKE_FUNC
#define PV_INVOKE_KIND_Get ::plotvane::platform::com::INVOKE_PROPERTYGET
#define PV_INVOKE_KIND_Put ::plotvane::platform::com::INVOKE_PROPERTYPUT

// The interface method's parameter list: the parameters, then the result's
// out-parameter (named Result).
#define PV_COM_PARAMS(ResultKind, ...) \
  PV_FOR_EACH(PV_COM_PARAM, PV_COMMA, __VA_ARGS__) PV_CAT(PV_COM_RESULT_, ResultKind)(__VA_ARGS__)
#define PV_COM_RESULT_None(...)
#define PV_COM_RESULT_Int32(...) __VA_OPT__(, )::plotvane::platform::com::LONG* Result
#define PV_COM_RESULT_VariantString(...) __VA_OPT__(, )::plotvane::platform::com::VARIANT* Result
#define PV_COM_RESULT_VariantBoolean(...) __VA_OPT__(, )::plotvane::platform::com::VARIANT* Result

#define PV_PLAIN_RESULT_None void
#define PV_PLAIN_RESULT_Int32 std::int32_t
#define PV_PLAIN_RESULT_VariantString std::string
#define PV_PLAIN_RESULT_VariantBoolean bool

#define PV_RESULT_VT_None ::plotvane::platform::com::VT_EMPTY
#define PV_RESULT_VT_Int32 ::plotvane::platform::com::VT_I4
#define PV_RESULT_VT_VariantString ::plotvane::platform::com::VT_VARIANT
#define PV_RESULT_VT_VariantBoolean ::plotvane::platform::com::VT_VARIANT

// Plain method declaration: ResultType PlainName(params).
#define PV_PLAIN_DECLARATION(Name, Kind, ResultKind, ...) \
  PV_CAT(PV_PLAIN_RESULT_, ResultKind) PV_PLAIN_NAME(Kind, Name)(PV_FOR_EACH(PV_PLAIN_PARAM, PV_COMMA, __VA_ARGS__))
