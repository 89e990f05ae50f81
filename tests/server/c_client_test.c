/* A client of the built component written in plain C from the
 * conventional automation definitions alone (its own types, interfaces
 * and runtime declarations, no project header): it registers the library
 * with the registration tool into a private registry, creates the object
 * by its ProgID through the runtime's C functions, calls members by name
 * with conventional VARIANTs and through the vtable, and reads the error
 * information of the members that fail. Exits non-zero when a check fails. */

#define _POSIX_C_SOURCE 200809L

#include <spawn.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

/* Passed to posix_spawn, so the registration tool inherits the registry path that main puts in the
   environment. POSIX leaves this declaration to the program. */
extern char** environ;

/* ---- The conventional definitions ---------------------------------------- */

typedef int32_t HRESULT;
/* Fixed 32-bit widths matter here: on 64-bit Unix systems a plain long has 64 bits, which would
   shift the structures and the call arguments below. */
typedef uint32_t ULONG;
typedef int32_t LONG;
typedef uint32_t DWORD;
typedef uint16_t WORD;
typedef uint8_t BYTE;
typedef uint16_t USHORT;
typedef uint32_t UINT;
typedef int32_t BOOL;
typedef uint32_t LCID;
typedef int32_t DISPID;
typedef uint16_t VARTYPE;
typedef int16_t VARIANT_BOOL;
typedef double DOUBLE;
/* Strings are 16-bit code units, as in the u"" literals used below; wchar_t has 32 bits on Linux
   and would not match. */
typedef uint16_t OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;
/* The same pointer type as LPOLESTR, but a BSTR carries its length with the allocation. A plain
   literal therefore must not be passed where a BSTR is expected; SysAllocString makes one. */
typedef OLECHAR* BSTR;

/* The members fill 4 + 2 + 2 + 8 = 16 bytes without padding, which lets SameGuid compare the raw
   bytes. */
typedef struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
} GUID, IID, CLSID;

#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
/* Constants with the top bit set are unsigned in C, so the cast gives them the signed type of a
   returned HRESULT. 0x8000FFFF becomes -2147418113, and failures are negative. */
#define E_NOTIMPL ((HRESULT)0x80004001)
#define E_NOINTERFACE ((HRESULT)0x80004002)
#define E_UNEXPECTED ((HRESULT)0x8000FFFF)
#define CO_E_CLASSSTRING ((HRESULT)0x800401F3)
#define DISP_E_UNKNOWNNAME ((HRESULT)0x80020006)
#define DISP_E_TYPEMISMATCH ((HRESULT)0x80020005)
#define DISP_E_EXCEPTION ((HRESULT)0x80020009)
#define DISP_E_BADPARAMCOUNT ((HRESULT)0x8002000E)
#define CLSCTX_INPROC_SERVER 1u

enum { VT_EMPTY = 0, VT_I4 = 3, VT_R8 = 5, VT_BSTR = 8, VT_UNKNOWN = 13, VT_DECIMAL = 14 };
#define DISPATCH_METHOD 1
#define DISPATCH_PROPERTYGET 2
#define DISPATCH_PROPERTYPUT 4
/* A reserved negative id that marks the new value in a property put; LateBound passes it as the
   named argument for Title. */
#define DISPID_PROPERTYPUT (-3)

/* The value is the integer divided by ten to the power of scale. The leading wReserved lies over
   the vt of a VARIANT, so a decimal fills the variant's first 16 bytes and still leaves room for
   the tag. */
typedef struct DECIMAL {
  USHORT wReserved;
  BYTE scale;
  BYTE sign;
  ULONG Hi32;
  uint64_t Lo64;
} DECIMAL;

typedef struct IUnknown IUnknown;
typedef struct IDispatch IDispatch;

/* The tag sits at offset 0 and the value at offset 8. The pair of pointers is the widest value and
   brings the size to 8 + 16 = 24 bytes on 64-bit; without it the size would be 16, and an array of
   arguments would be read at the wrong stride. */
typedef struct VARIANT {
  union {
    struct {
      VARTYPE vt;
      WORD wReserved1, wReserved2, wReserved3;
      union {
        int64_t llVal;
        LONG lVal;
        DOUBLE dblVal;
        BSTR bstrVal;
        IUnknown* punkVal;
        struct {
          void* pvRecord;
          void* pRecInfo;
        };
      };
    };
    DECIMAL decVal;
  };
} VARIANT;

/* Arguments are stored last first, so with three of them rgvarg[2] is the first parameter. Named
   arguments are included in cArgs as well as counted in cNamedArgs. */
typedef struct DISPPARAMS {
  VARIANT* rgvarg;
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
} DISPPARAMS;

/* The callee fills this in when Invoke answers DISP_E_EXCEPTION. The three strings then belong to
   the caller, who frees them. */
typedef struct EXCEPINFO {
  WORD wCode;
  WORD wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  DWORD dwHelpContext;
  void* pvReserved;
  HRESULT (*pfnDeferredFillIn)(struct EXCEPINFO*);
  HRESULT scode;
} EXCEPINFO;

/* Stops the build if a member changes a 64-bit layout that the library relies on. With other
   pointer sizes the first operand is true and nothing is checked. */
_Static_assert(sizeof(void*) != 8 || (sizeof(VARIANT) == 24 && sizeof(DISPPARAMS) == 24 && sizeof(EXCEPINFO) == 64),
               "the conventional 64-bit layouts");

/* The order of the members is the binary contract: a call goes through the pointer at that
   position, whatever its name. Inserting or reordering one makes the later calls reach a different
   function. */
typedef struct IUnknownVtbl {
  HRESULT (*QueryInterface)(IUnknown* This, const IID* riid, void** ppv);
  ULONG (*AddRef)(IUnknown* This);
  ULONG (*Release)(IUnknown* This);
} IUnknownVtbl;
struct IUnknown {
  const IUnknownVtbl* lpVtbl;
};

/* The first three slots repeat those of IUnknown, which every derived interface must do, since C
   has no inheritance to supply them. */
typedef struct IDispatchVtbl {
  HRESULT (*QueryInterface)(IDispatch* This, const IID* riid, void** ppv);
  ULONG (*AddRef)(IDispatch* This);
  ULONG (*Release)(IDispatch* This);
  HRESULT (*GetTypeInfoCount)(IDispatch* This, UINT* pctinfo);
  HRESULT (*GetTypeInfo)(IDispatch* This, UINT iTInfo, LCID lcid, void** ppTInfo);
  HRESULT (*GetIDsOfNames)
  (IDispatch* This, const IID* riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId);
  HRESULT (*Invoke)
  (IDispatch* This, DISPID dispIdMember, const IID* riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr);
} IDispatchVtbl;
struct IDispatch {
  const IDispatchVtbl* lpVtbl;
};

typedef struct IErrorInfo IErrorInfo;
/* GetGUID is slot 3, directly after the IUnknown slots, and the calls in CheckErrorInfo depend on
   that order. */
typedef struct IErrorInfoVtbl {
  HRESULT (*QueryInterface)(IErrorInfo* This, const IID* riid, void** ppv);
  ULONG (*AddRef)(IErrorInfo* This);
  ULONG (*Release)(IErrorInfo* This);
  HRESULT (*GetGUID)(IErrorInfo* This, GUID* pGUID);
  HRESULT (*GetSource)(IErrorInfo* This, BSTR* pBstrSource);
  HRESULT (*GetDescription)(IErrorInfo* This, BSTR* pBstrDescription);
  HRESULT (*GetHelpFile)(IErrorInfo* This, BSTR* pBstrHelpFile);
  HRESULT (*GetHelpContext)(IErrorInfo* This, DWORD* pdwHelpContext);
} IErrorInfoVtbl;
struct IErrorInfo {
  const IErrorInfoVtbl* lpVtbl;
};

typedef struct ISupportErrorInfo ISupportErrorInfo;
typedef struct ISupportErrorInfoVtbl {
  HRESULT (*QueryInterface)(ISupportErrorInfo* This, const IID* riid, void** ppv);
  ULONG (*AddRef)(ISupportErrorInfo* This);
  ULONG (*Release)(ISupportErrorInfo* This);
  HRESULT (*InterfaceSupportsErrorInfo)(ISupportErrorInfo* This, const IID* riid);
} ISupportErrorInfoVtbl;
struct ISupportErrorInfo {
  const ISupportErrorInfoVtbl* lpVtbl;
};

/* The component's dual interface, as its type library publishes it: the
 * seven slots of IDispatch, then the members in their order. */
typedef struct IPlotvaneObject IPlotvaneObject;
/* OnStartPage is slot 7, at byte 56 with 8-byte pointers, and get_Software is slot 85. Members
   that the checks never call must stay too, because they keep the later ones in place. */
typedef struct IPlotvaneObjectVtbl {
  HRESULT (*QueryInterface)(IPlotvaneObject* This, const IID* riid, void** ppv);
  ULONG (*AddRef)(IPlotvaneObject* This);
  ULONG (*Release)(IPlotvaneObject* This);
  HRESULT (*GetTypeInfoCount)(IPlotvaneObject* This, UINT* pctinfo);
  HRESULT (*GetTypeInfo)(IPlotvaneObject* This, UINT iTInfo, LCID lcid, void** ppTInfo);
  HRESULT (*GetIDsOfNames)
  (IPlotvaneObject* This, const IID* riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId);
  HRESULT (*Invoke)
  (IPlotvaneObject* This, DISPID dispIdMember, const IID* riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr);
  HRESULT (*OnStartPage)(IPlotvaneObject* This, IUnknown* PlotvaneScriptingContent);
  HRESULT (*OnEndPage)(IPlotvaneObject* This);
  HRESULT (*put_Title)(IPlotvaneObject* This, BSTR Value);
  HRESULT (*put_Foot)(IPlotvaneObject* This, BSTR Value);
  HRESULT (*put_View3D)(IPlotvaneObject* This, VARIANT_BOOL Value);
  HRESULT (*put_BgColor)(IPlotvaneObject* This, BSTR Value);
  HRESULT (*put_BackImage)(IPlotvaneObject* This, BSTR Value);
  /* A property that takes parameters: they come first, and the result is returned through the
     trailing pointer, while the HRESULT only tells success or failure. */
  HRESULT (*get_SaveJpgToFile)(IPlotvaneObject* This, BSTR FilePath, LONG MyCompressionQuality, VARIANT* Result);
  HRESULT (*AddSeries)(IPlotvaneObject* This, LONG SeriesType, BSTR SeriesName, BSTR SeriesColor);
  HRESULT (*AddValue)(IPlotvaneObject* This, DOUBLE ValueNum, BSTR ValueName, BSTR ValueColor);
  HRESULT (*put_Percent3D)(IPlotvaneObject* This, LONG Value);
  HRESULT (*SetFootFont)(IPlotvaneObject* This, LONG FontSize, BSTR FontName, LONG FontStyle, BSTR FontColor);
  HRESULT (*SetTitleFont)(IPlotvaneObject* This, LONG FontSize, BSTR FontName, LONG FontStyle, BSTR FontColor);
  HRESULT (*SetLegendFont)(IPlotvaneObject* This, LONG FontSize, BSTR FontName, LONG FontStyle, BSTR FontColor);
  HRESULT (*SetLegendShadow)(IPlotvaneObject* This, LONG ShadowSize, BSTR ShadowColor);
  HRESULT (*put_HText)(IPlotvaneObject* This, BSTR Value);
  HRESULT (*put_VText)(IPlotvaneObject* This, BSTR Value);
  HRESULT (*SetHLabelFont)(IPlotvaneObject* This, LONG FontSize, BSTR FontName, LONG FontStyle, BSTR FontColor);
  HRESULT (*SetVLabelFont)(IPlotvaneObject* This, LONG FontSize, BSTR FontName, LONG FontStyle, BSTR FontColor);
  HRESULT (*SetGradientColor)(IPlotvaneObject* This, LONG GradientDirection, BSTR StartColor, BSTR EndColor);
  HRESULT (*SetFrameStyle)(IPlotvaneObject* This, LONG FrameWidth, BSTR FrameColor);
  HRESULT (*SetMarksFont)
  (IPlotvaneObject* This, LONG FontSize, BSTR FontName, LONG FontStyle, BSTR FontColor, BSTR ValueBgColor);
  HRESULT (*SetHTextFont)(IPlotvaneObject* This, LONG FontSize, BSTR FontName, LONG FontStyle, BSTR FontColor);
  HRESULT (*SetVTextFont)(IPlotvaneObject* This, LONG FontSize, BSTR FontName, LONG FontStyle, BSTR FontColor);
  HRESULT (*Close)(IPlotvaneObject* This);
  HRESULT (*SetVWallColor)(IPlotvaneObject* This, BSTR WallColor);
  HRESULT (*SetHWallColor)(IPlotvaneObject* This, BSTR WallColor);
  HRESULT (*get_SaveBmpToFile)(IPlotvaneObject* This, BSTR FilePath, VARIANT* Result);
  HRESULT (*get_SavePngToFile)(IPlotvaneObject* This, BSTR FilePath, VARIANT* Result);
  HRESULT (*SetHLabelStyle)(IPlotvaneObject* This, LONG StyleType, VARIANT_BOOL GirdCentered);
  HRESULT (*SetMarksStyle)(IPlotvaneObject* This, LONG StyleType, VARIANT_BOOL Transparent);
  HRESULT (*SetVLabelStyle)(IPlotvaneObject* This, LONG StyleType, VARIANT_BOOL GirdCentered);
  HRESULT (*SetVNum)(IPlotvaneObject* This, DOUBLE MinNum, DOUBLE MaxNum);
  HRESULT (*SetHNum)(IPlotvaneObject* This, DOUBLE MinNum, DOUBLE MaxNum);
  HRESULT (*AddNullValue)(IPlotvaneObject* This, BSTR ValueName);
  HRESULT (*SetLegendColor)(IPlotvaneObject* This, BSTR LegendColor);
  HRESULT (*put_ViewLegend)(IPlotvaneObject* This, VARIANT_BOOL Value);
  HRESULT (*put_LegendAlign)(IPlotvaneObject* This, LONG Value);
  HRESULT (*put_LegendStyle)(IPlotvaneObject* This, LONG Value);
  HRESULT (*put_ViewAxis)(IPlotvaneObject* This, VARIANT_BOOL Value);
  HRESULT (*put_ViewMarks)(IPlotvaneObject* This, VARIANT_BOOL Value);
  HRESULT (*put_ViewClipped)(IPlotvaneObject* This, VARIANT_BOOL Value);
  HRESULT (*put_TitleAlign)(IPlotvaneObject* This, LONG Value);
  HRESULT (*put_FootAlign)(IPlotvaneObject* This, LONG Value);
  HRESULT (*Clear)(IPlotvaneObject* This);
  HRESULT (*SetMarksBorderStyle)(IPlotvaneObject* This, LONG BorderWidth, BSTR BorderColor);
  HRESULT (*SetBarStyle)(IPlotvaneObject* This, LONG ShapeType, LONG PatternType, BSTR PatternColor);
  HRESULT (*SetPointStyle)(IPlotvaneObject* This, LONG PointType, LONG PointWidth, LONG PointHeight);
  HRESULT (*put_ViewStairs)(IPlotvaneObject* This, VARIANT_BOOL Value);
  HRESULT (*SetMultipleStyle)(IPlotvaneObject* This, LONG MultipleType);
  HRESULT (*SetVAxisStyle)(IPlotvaneObject* This, LONG AxisWidth, BSTR AxisColor);
  HRESULT (*SetHAxisStyle)(IPlotvaneObject* This, LONG AxisWidth, BSTR AxisColor);
  HRESULT (*SetVGridStyle)(IPlotvaneObject* This, LONG GirdBorderWidth, BSTR GirdBorderColor);
  HRESULT (*SetHGridStyle)(IPlotvaneObject* This, LONG GirdBorderWidth, BSTR GirdBorderColor);
  HRESULT (*SetBorderStyle)(IPlotvaneObject* This, LONG BorderWidth, LONG BorderType, BSTR BorderColor);
  HRESULT (*SetHue)(IPlotvaneObject* This, LONG MyHueChange);
  HRESULT (*SetGray)(IPlotvaneObject* This, VARIANT_BOOL MyIsGray);
  HRESULT (*SetSaturation)(IPlotvaneObject* This, LONG MySaturationChange);
  HRESULT (*SetBrightness)(IPlotvaneObject* This, LONG MyBrightnessChange);
  HRESULT (*SetTextOut)
  (IPlotvaneObject* This, LONG XDot, LONG YDot, BSTR TextString, LONG FontSize, BSTR FontName, LONG FontStyle,
   BSTR FontColor, BSTR FontBgColor);
  HRESULT (*get_SaveGifToFile)(IPlotvaneObject* This, BSTR FilePath, VARIANT* Result);
  HRESULT (*SetValueColorEach)(IPlotvaneObject* This, VARIANT_BOOL MyIsValueColorEach);
  HRESULT (*SetSeriesColorEach)(IPlotvaneObject* This, VARIANT_BOOL MyIsSeriesColorEach);
  HRESULT (*SetMarksLineStyle)(IPlotvaneObject* This, LONG intWidth, LONG intHeight, BSTR strColor);
  HRESULT (*SetVAxisLabelFormat)(IPlotvaneObject* This, BSTR strFormatString);
  HRESULT (*SetHAxisLabelFormat)(IPlotvaneObject* This, BSTR strFormatString);
  HRESULT (*put_SubTitle)(IPlotvaneObject* This, BSTR Value);
  HRESULT (*put_SubFoot)(IPlotvaneObject* This, BSTR Value);
  HRESULT (*SetVAxisLabelAngle)(IPlotvaneObject* This, LONG intAngleType);
  HRESULT (*SetHAxisLabelAngle)(IPlotvaneObject* This, LONG intAngleType);
  HRESULT (*SetVAxisIncrement)(IPlotvaneObject* This, DOUBLE dblValue);
  HRESULT (*SetHAxisIncrement)(IPlotvaneObject* This, DOUBLE dblValue);
  HRESULT (*CreateObject)(IPlotvaneObject* This);
  /* A property that can be read and written takes two neighbouring slots, one for each direction. */
  HRESULT (*get_Width)(IPlotvaneObject* This, LONG* Result);
  HRESULT (*put_Width)(IPlotvaneObject* This, LONG Value);
  HRESULT (*get_Height)(IPlotvaneObject* This, LONG* Result);
  HRESULT (*put_Height)(IPlotvaneObject* This, LONG Value);
  HRESULT (*get_Author)(IPlotvaneObject* This, VARIANT* Result);
  HRESULT (*get_Software)(IPlotvaneObject* This, VARIANT* Result);
  HRESULT (*get_Website)(IPlotvaneObject* This, VARIANT* Result);
  HRESULT (*get_Version)(IPlotvaneObject* This, VARIANT* Result);
  HRESULT (*SetSubTitleFont)
  (IPlotvaneObject* This, LONG intFontSize, BSTR strFontName, LONG intFontStyle, BSTR strFontColor);
  HRESULT (*SetSubFootFont)
  (IPlotvaneObject* This, LONG intFontSize, BSTR strFontName, LONG intFontStyle, BSTR strFontColor);
  HRESULT (*SaveJpgToPage)(IPlotvaneObject* This, LONG intCompressionQuality);
  HRESULT (*SaveBmpToPage)(IPlotvaneObject* This);
  HRESULT (*SavePngToPage)(IPlotvaneObject* This);
  HRESULT (*SaveGifToPage)(IPlotvaneObject* This);
  HRESULT (*put_SubTitleAlign)(IPlotvaneObject* This, LONG Value);
  HRESULT (*put_SubFootAlign)(IPlotvaneObject* This, LONG Value);
  HRESULT (*get_VML)(IPlotvaneObject* This, VARIANT* Result);
  HRESULT (*SetSkin)(IPlotvaneObject* This, LONG p_intSkinID);
  HRESULT (*put_LineWidth)(IPlotvaneObject* This, LONG Value);
} IPlotvaneObjectVtbl;
struct IPlotvaneObject {
  const IPlotvaneObjectVtbl* lpVtbl;
};

/* Fills the riid parameter of GetIDsOfNames and Invoke, which is reserved and has to be the null
   identifier. */
static const IID IID_NULL_ = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
static const IID IID_IDispatch_ = {0x00020400, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const IID IID_ISupportErrorInfo_ = {
    0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
/* The interface identifier differs from the class identifier below only in the last digit of
   Data1, 2 against 3. The first is for QueryInterface and error records, the second for
   activation. */
static const IID IID_IPlotvaneObject = {0x6B2E94D2, 0x3A7C, 0x4F05, {0x8E, 0x61, 0xA9, 0xD4, 0xC7, 0xB2, 0x3E, 0x50}};
static const CLSID CLSID_PlotvaneObject = {
    0x6B2E94D3, 0x3A7C, 0x4F05, {0x8E, 0x61, 0xA9, 0xD4, 0xC7, 0xB2, 0x3E, 0x50}};

/* The runtime's functions, by their conventional names. */
BSTR SysAllocString(const OLECHAR* psz);
void SysFreeString(BSTR bstr);
UINT SysStringLen(BSTR bstr);
void VariantInit(VARIANT* pvarg);
HRESULT VariantClear(VARIANT* pvarg);
HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, CLSID* lpclsid);
HRESULT CoCreateInstance(const CLSID* rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, const IID* riid, void** ppv);
/* Hands over the pending error record and clears it. The caller owns the reference, and a second
   call finds nothing until another failure sets a record. */
HRESULT GetErrorInfo(ULONG dwReserved, IErrorInfo** pperrinfo);
void CoFreeUnusedLibraries(void);

/* ---- The checks ---------------------------------------------------------- */

static int failures = 0;

/* Counts a failure and goes on, so one run reports them all. The condition is evaluated exactly
   once and often contains the call under test, such as a Release, so the macro must not be
   compiled out. The loop makes it a single statement after an if without braces. */
#define CHECK(condition)                                                      \
  do {                                                                        \
    if (!(condition)) {                                                       \
      fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                             \
    }                                                                         \
  } while (0)

/* Compares lengths first, because a BSTR may hold zero characters inside and its end is not found
   by scanning. The expected text must be ASCII: each char is widened to one 16-bit unit without
   decoding. */
static int SameText(BSTR text, const char* ascii) {
  const UINT n = SysStringLen(text);
  if (n != strlen(ascii)) return 0;
  for (UINT i = 0; i < n; ++i) {
    if (text[i] != (OLECHAR)ascii[i]) return 0;
  }
  return 1;
}

static int SameGuid(const GUID* a, const GUID* b) { return memcmp(a, b, sizeof *a) == 0; }

/* Runs the tool and waits for it. Returns its exit status, or -1 when it could not be started or
   did not exit normally, so that a crash does not look like success. A NULL option registers the
   library; "-u" unregisters it. */
static int RunRegistrationTool(const char* option) {
  /* Room for the longest case exactly: tool, option, "-s", library and the closing NULL. */
  char* argv[5];
  int n = 0;
  argv[n++] = (char*)PV_REGSVR;
  if (option) argv[n++] = (char*)option;
  argv[n++] = (char*)"-s";
  argv[n++] = (char*)PV_PLOTVANE_LIBRARY;
  argv[n] = NULL;
  pid_t pid;
  /* posix_spawn returns an error number directly and takes the path as it is, without searching
     PATH. */
  if (posix_spawn(&pid, PV_REGSVR, NULL, NULL, argv, environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

/* The error record a failed call left: its description and source. */
static void CheckErrorInfo(const char* description) {
  IErrorInfo* info = NULL;
  /* Has to run right after the failing call, because any later failure may replace the record.
     Fetching it here also empties the slot, so the next check cannot pass on an old record. */
  CHECK(GetErrorInfo(0, &info) == S_OK && info);
  if (!info) return;
  BSTR text = NULL;
  CHECK(info->lpVtbl->GetDescription(info, &text) == S_OK && SameText(text, description));
  /* Freed before the variable is used again for the source, as the next getter overwrites the
     pointer. */
  SysFreeString(text);
  CHECK(info->lpVtbl->GetSource(info, &text) == S_OK && SameText(text, "Plotvane.PlotvaneObject"));
  SysFreeString(text);
  GUID guid;
  CHECK(info->lpVtbl->GetGUID(info, &guid) == S_OK && SameGuid(&guid, &IID_IPlotvaneObject));
  /* A count of zero shows that the runtime kept no reference after handing the record over. */
  CHECK(info->lpVtbl->Release(info) == 0);
}

/* An object made in C, handed to the component as a scripting context it
 * is not: the component asks it for an interface and lets it go again. */
typedef struct Counted {
  /* Must stay the first member: the functions below cast the IUnknown pointer back to Counted,
     which works only at offset 0. */
  IUnknown unknown;
  /* Starts at 1 for the reference held by the function that declares the object. Any other value
     after the call means the component kept or over-released a reference. */
  ULONG refs;
  int queries;
} Counted;

/* Refuses each interface, whatever its identifier, and counts the request. The out pointer is set
   to NULL as the convention demands on failure. */
static HRESULT CountedQueryInterface(IUnknown* This, const IID* riid, void** ppv) {
  (void)riid;
  ++((Counted*)This)->queries;
  *ppv = NULL;
  return E_NOINTERFACE;
}
static ULONG CountedAddRef(IUnknown* This) { return ++((Counted*)This)->refs; }
/* Nothing is freed at zero, since the object lives in the stack frame of its creator; the
   component must hold no reference when that function returns. */
static ULONG CountedRelease(IUnknown* This) { return --((Counted*)This)->refs; }
static const IUnknownVtbl kCountedVtbl = {CountedQueryInterface, CountedAddRef, CountedRelease};

/* Looks up one member name. On failure the check is counted and the result stays -1, which names
   no member, so the Invoke that follows fails its own check too. */
static DISPID IdOf(IDispatch* object, const OLECHAR* name) {
  LPOLESTR names[1] = {(LPOLESTR)name};
  DISPID id = -1;
  CHECK(object->lpVtbl->GetIDsOfNames(object, &IID_NULL_, names, 1, 0, &id) == S_OK);
  return id;
}

/* Drives the object through IDispatch alone. It expects that no chart exists yet, so it has to run
   before anything leaves CreateObject in effect. */
static void LateBound(IDispatch* object) {
  /* The spellings "software" and "AUTHOR" are deliberate: the lookup must ignore case. */
  static const struct {
    const OLECHAR* name;
    const char* text;
  } getters[] = {{u"software", "Plotvane"},
                 {u"Version", "v5.0 ( build 20070808 )"},
                 {u"AUTHOR", "Orrel Tamsk"},
                 {u"Website", "www.plotvane.example"}};
  for (size_t i = 0; i < sizeof getters / sizeof getters[0]; ++i) {
    DISPPARAMS none = {NULL, NULL, 0, 0};
    VARIANT result;
    /* Makes the result a valid empty variant, so the later VariantClear is correct even when
       Invoke fails and writes nothing. */
    VariantInit(&result);
    CHECK(object->lpVtbl->Invoke(object, IdOf(object, getters[i].name), &IID_NULL_, 0, DISPATCH_PROPERTYGET, &none,
                                 &result, NULL, NULL) == S_OK);
    CHECK(result.vt == VT_BSTR && SameText(result.bstrVal, getters[i].text));
    VariantClear(&result);
  }

  LPOLESTR unknown[1] = {(LPOLESTR)u"NoSuchMember"};
  DISPID id = 0;
  CHECK(object->lpVtbl->GetIDsOfNames(object, &IID_NULL_, unknown, 1, 0, &id) == DISP_E_UNKNOWNNAME);

  /* AddValue(ValueNum, ValueName, ValueColor): three conventional variants,
   * last argument first. The decimal converts to the Double parameter, so the
   * call reaches the member, which answers that it is not there yet. */
  VARIANT args[3];
  for (int i = 0; i < 3; ++i) VariantInit(&args[i]);
  args[0].vt = VT_BSTR;
  args[0].bstrVal = SysAllocString(u"FF0000");
  args[1].vt = VT_BSTR;
  args[1].bstrVal = SysAllocString(u"Jan");
  /* 125 with a scale of 1 is 12.5. */
  args[2].decVal.scale = 1;
  args[2].decVal.Lo64 = 125;
  /* The tag shares its bytes with wReserved of the decimal, so assigning a whole DECIMAL after
     this line would overwrite it. */
  args[2].vt = VT_DECIMAL;
  DISPPARAMS params = {args, NULL, 3, 0};
  const DISPID addValue = IdOf(object, u"AddValue");
  EXCEPINFO excep;
  memset(&excep, 0, sizeof excep);
  /* Outside the possible indexes 0 to 2, so the 2 expected further down can only have been written
     by a call. */
  UINT argErr = 99;
  /* Invoke does not return the member's own failure code. It answers DISP_E_EXCEPTION and puts the
     code in scode, with the text beside it. */
  CHECK(object->lpVtbl->Invoke(object, addValue, &IID_NULL_, 0, DISPATCH_METHOD, &params, NULL, &excep, &argErr) ==
        DISP_E_EXCEPTION);
  CHECK(excep.scode == E_UNEXPECTED);
  CHECK(SameText(excep.bstrDescription, "There is no chart: call CreateObject first"));
  CHECK(SameText(excep.bstrSource, "Plotvane.PlotvaneObject"));
  SysFreeString(excep.bstrSource);
  SysFreeString(excep.bstrDescription);
  SysFreeString(excep.bstrHelpFile);

  /* A value that is no number in the first argument: the index names the
   * third variant of the array, read at the conventional stride. */
  VariantClear(&args[2]);
  args[2].vt = VT_BSTR;
  args[2].bstrVal = SysAllocString(u"many");
  CHECK(object->lpVtbl->Invoke(object, addValue, &IID_NULL_, 0, DISPATCH_METHOD, &params, NULL, NULL, &argErr) ==
        DISP_E_TYPEMISMATCH);
  /* args[0] is ValueColor, args[1] is ValueName and args[2] is ValueNum, so the first parameter is
     reported as 2. */
  CHECK(argErr == 2);
  /* Now "Jan" stands in the place of the number. The expected answer is still the wrong count, so
     the count has to be checked before the arguments are converted. */
  params.cArgs = 2;
  CHECK(object->lpVtbl->Invoke(object, addValue, &IID_NULL_, 0, DISPATCH_METHOD, &params, NULL, NULL, NULL) ==
        DISP_E_BADPARAMCOUNT);
  /* Clears all three variants, including the one that cArgs no longer covers; each owns a string. */
  for (int i = 0; i < 3; ++i) CHECK(VariantClear(&args[i]) == S_OK);

  Counted context = {{&kCountedVtbl}, 1, 0};
  VARIANT contextArg;
  VariantInit(&contextArg);
  contextArg.vt = VT_UNKNOWN;
  /* The pointer is stored without AddRef, so contextArg is deliberately not cleared afterwards:
     VariantClear would release a reference that was never taken. */
  contextArg.punkVal = &context.unknown;
  DISPPARAMS withContext = {&contextArg, NULL, 1, 0};
  memset(&excep, 0, sizeof excep);
  CHECK(object->lpVtbl->Invoke(object, IdOf(object, u"OnStartPage"), &IID_NULL_, 0, DISPATCH_METHOD, &withContext, NULL,
                               &excep, NULL) == DISP_E_EXCEPTION);
  CHECK(SameText(excep.bstrDescription, "Interface not supported"));
  /* The component did ask for an interface, and it gave back whatever references it took on the
     way to failing. */
  CHECK(context.queries > 0 && context.refs == 1);
  SysFreeString(excep.bstrSource);
  SysFreeString(excep.bstrDescription);
  SysFreeString(excep.bstrHelpFile);

  /* A put: the value as the named argument DISPID_PROPERTYPUT. */
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(u"Sales");
  /* A put without this named argument would look like an ordinary positional call. It counts in
     both totals, hence 1 and 1 below. */
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS put = {&value, &named, 1, 1};
  memset(&excep, 0, sizeof excep);
  CHECK(object->lpVtbl->Invoke(object, IdOf(object, u"Title"), &IID_NULL_, 0, DISPATCH_PROPERTYPUT, &put, NULL, &excep,
                               NULL) == DISP_E_EXCEPTION);
  CHECK(SameText(excep.bstrDescription, "There is no chart: call CreateObject first"));
  SysFreeString(excep.bstrSource);
  SysFreeString(excep.bstrDescription);
  SysFreeString(excep.bstrHelpFile);
  VariantClear(&value);
}

/* Calls the same object through its own vtable. Here a failing member returns E_UNEXPECTED itself,
   and the description has to be fetched with GetErrorInfo, so each failure is followed at once by
   CheckErrorInfo. */
static void EarlyBound(IPlotvaneObject* object) {
  VARIANT result;
  VariantInit(&result);
  CHECK(object->lpVtbl->get_Software(object, &result) == S_OK);
  CHECK(result.vt == VT_BSTR && SameText(result.bstrVal, "Plotvane"));
  VariantClear(&result);
  CHECK(object->lpVtbl->get_Author(object, &result) == S_OK);
  CHECK(result.vt == VT_BSTR && SameText(result.bstrVal, "Orrel Tamsk"));
  VariantClear(&result);
  CHECK(object->lpVtbl->get_Version(object, &result) == S_OK);
  CHECK(result.vt == VT_BSTR && SameText(result.bstrVal, "v5.0 ( build 20070808 )"));
  VariantClear(&result);

  ISupportErrorInfo* support = NULL;
  CHECK(object->lpVtbl->QueryInterface(object, &IID_ISupportErrorInfo_, (void**)&support) == S_OK && support);
  if (support) {
    /* Clients conventionally ask this before they use an error record, because a record may
       otherwise stem from some other component. */
    CHECK(support->lpVtbl->InterfaceSupportsErrorInfo(support, &IID_IPlotvaneObject) == S_OK);
    support->lpVtbl->Release(support);
  }

  Counted context = {{&kCountedVtbl}, 1, 0};
  CHECK(object->lpVtbl->OnStartPage(object, &context.unknown) == E_UNEXPECTED);
  CheckErrorInfo("Interface not supported");
  CHECK(context.queries > 0 && context.refs == 1);

  /* One string serves as title, value name, font name and colour. Input strings stay the property
     of the caller, so it is freed once, at the end. */
  BSTR title = SysAllocString(u"Sales");
  /* Members that need the chart fail before CreateObject and after Close. */
  CHECK(object->lpVtbl->put_Title(object, title) == E_UNEXPECTED);
  CheckErrorInfo("There is no chart: call CreateObject first");
  CHECK(object->lpVtbl->AddValue(object, 1.5, title, title) == E_UNEXPECTED);
  CheckErrorInfo("There is no chart: call CreateObject first");
  /* Closing without a chart is expected to succeed. */
  CHECK(object->lpVtbl->Close(object) == S_OK);
  CHECK(object->lpVtbl->CreateObject(object) == S_OK);
  CHECK(object->lpVtbl->put_Title(object, title) == S_OK);
  /* "Sales" is neither a font nor a colour, yet the call must succeed while the chart exists; the
     same call fails after Close. */
  CHECK(object->lpVtbl->SetTitleFont(object, 12, title, 1, title) == S_OK);
  CHECK(object->lpVtbl->Close(object) == S_OK);
  CHECK(object->lpVtbl->SetTitleFont(object, 12, title, 1, title) == E_UNEXPECTED);
  CheckErrorInfo("There is no chart: call CreateObject first");
  SysFreeString(title);
}

/* Registers, creates the object, runs the late-bound and then the early-bound checks, releases
   everything and unregisters. Returns 2 when there is no temporary folder, 1 when a check failed
   and 0 otherwise. */
int main(void) {
  /* A writable array, because mkdtemp replaces the six X characters in place. */
  char folder[] = "/tmp/pv-c-client-XXXXXX";
  if (!mkdtemp(folder)) return 2;
  char registry[64];
  snprintf(registry, sizeof registry, "%s/registry", folder);
  /* Comes before the tool is started and before the first runtime call, so that both use the
     private registry. */
  setenv("PLOTVANE_REGISTRY", registry, 1);

  CHECK(RunRegistrationTool(NULL) == 0);
  CLSID clsid;
  CHECK(CLSIDFromProgID(u"Plotvane.PlotvaneObject", &clsid) == S_OK);
  CHECK(SameGuid(&clsid, &CLSID_PlotvaneObject));

  IDispatch* dispatch = NULL;
  /* The object starts with this single reference; the counts checked below build on it. */
  CHECK(CoCreateInstance(&clsid, NULL, CLSCTX_INPROC_SERVER, &IID_IDispatch_, (void**)&dispatch) == S_OK);
  if (dispatch) {
    UINT count = 0;
    CHECK(dispatch->lpVtbl->GetTypeInfoCount(dispatch, &count) == S_OK && count == 1);
    LateBound(dispatch);
    IPlotvaneObject* object = NULL;
    CHECK(dispatch->lpVtbl->QueryInterface(dispatch, &IID_IPlotvaneObject, (void**)&object) == S_OK && object);
    if (object) {
      EarlyBound(object);
      /* QueryInterface added a second reference to the same object, so releasing it must leave 1.
         A higher number means that one of the check functions leaked. */
      CHECK(object->lpVtbl->Release(object) == 1);
    }
    CHECK(dispatch->lpVtbl->Release(dispatch) == 0);
  }
  /* Lets the runtime unload the library once no object is left, before the registration is
     removed. */
  CoFreeUnusedLibraries();

  CHECK(RunRegistrationTool("-u") == 0);
  CHECK(CLSIDFromProgID(u"Plotvane.PlotvaneObject", &clsid) == CO_E_CLASSSTRING);
  IErrorInfo* info = NULL;
  /* Takes a record that may still be pending and releases it, so that none is held at exit. Its
     absence is no failure. */
  if (GetErrorInfo(0, &info) == S_OK && info) info->lpVtbl->Release(info);

  /* The file goes first, since rmdir removes only an empty folder. */
  unlink(registry);
  rmdir(folder);
  if (failures) fprintf(stderr, "%d checks failed\n", failures);
  /* The count itself is no usable exit status: only its low eight bits reach the parent, so 256
     failures would read as 0. */
  return failures ? 1 : 0;
}
