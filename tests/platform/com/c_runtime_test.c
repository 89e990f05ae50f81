/* The component runtime as a C client meets it through automation.h: the
 * binary layouts, strings, variants (decimals among them), safe arrays,
 * error information, objects made in C that the runtime calls, and the
 * creation calls' failures. Compiled as C; exits non-zero when a check
 * fails. */

#define _POSIX_C_SOURCE 200809L

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "platform/com/automation.h"

/* Counts failed checks over the whole run; main turns it into the exit code. */
static int failures = 0;

/* A failed check is printed and counted, and the run goes on, so code that would use a bad pointer
   afterwards has to return by itself. The do/while form makes the macro one statement, usable as
   the body of a for without braces. */
#define CHECK(condition)                                                      \
  do {                                                                        \
    if (!(condition)) {                                                       \
      fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                             \
    }                                                                         \
  } while (0)

/* The layouts every automation client relies on. */
_Static_assert(sizeof(OLECHAR) == 2 && sizeof(HRESULT) == 4 && sizeof(ULONG) == 4 && sizeof(LONG) == 4,
               "conventional widths");
_Static_assert(sizeof(GUID) == 16, "GUID");
/* Lo64 and Lo32 both stand at offset 8 because they overlay the same bytes, with Mid32 in the
   upper half at 12. */
_Static_assert(sizeof(DECIMAL) == 16 && offsetof(DECIMAL, scale) == 2 && offsetof(DECIMAL, sign) == 3 &&
                   offsetof(DECIMAL, Hi32) == 4 && offsetof(DECIMAL, Lo32) == 8 && offsetof(DECIMAL, Mid32) == 12 &&
                   offsetof(DECIMAL, Lo64) == 8,
               "DECIMAL");
/* The decimal starts at offset 0, on top of vt, so its first word doubles as the type tag. Other
   values start at 8. With 8-byte pointers the size is 8 + 2 * 8 = 24. */
_Static_assert(offsetof(VARIANT, vt) == 0 && offsetof(VARIANT, wReserved3) == 6 && offsetof(VARIANT, llVal) == 8 &&
                   offsetof(VARIANT, pvRecord) == 8 && offsetof(VARIANT, pRecInfo) == 8 + sizeof(void*) &&
                   offsetof(VARIANT, decVal) == 0 && sizeof(VARIANT) == 8 + 2 * sizeof(void*),
               "VARIANT");
/* The first operand makes the assertion hold for other pointer sizes, so these offsets are
   enforced on 64-bit builds alone. */
_Static_assert(sizeof(void*) != 8 ||
                   (sizeof(VARIANT) == 24 && sizeof(DISPPARAMS) == 24 && offsetof(SAFEARRAY, pvData) == 16 &&
                    offsetof(SAFEARRAY, rgsabound) == 24 && offsetof(EXCEPINFO, bstrSource) == 8 &&
                    offsetof(EXCEPINFO, dwHelpContext) == 32 && offsetof(EXCEPINFO, scode) == 56),
               "64-bit layouts");

/* Compares a BSTR with ASCII text. */
static int SameText(BSTR text, const char* ascii) {
  /* The length comes from the BSTR's prefix, not from a terminator, so an embedded zero would
     count as a character and a null BSTR compares equal to "". */
  const UINT n = SysStringLen(text);
  if (n != strlen(ascii)) return 0;
  for (UINT i = 0; i < n; ++i) {
    if (text[i] != (OLECHAR)ascii[i]) return 0;
  }
  return 1;
}

static void Strings(void) {
  BSTR s = SysAllocString(u"Plot");
  CHECK(s != NULL);
  CHECK(SysStringLen(s) == 4 && SysStringByteLen(s) == 8);
  UINT prefix = 0;
  /* The pointer addresses the text, so the prefix is read from the four bytes before it; memcpy
     avoids a misaligned or wrongly typed read. Four characters of two bytes give 8. */
  memcpy(&prefix, (const char*)s - sizeof prefix, sizeof prefix);
  CHECK(prefix == 8); /* the byte length stands before the text */
  CHECK(s[4] == 0);
  SysFreeString(s);

  /* A null source asks for three zeroed characters, with a terminator after them at index 3. */
  BSTR zeros = SysAllocStringLen(NULL, 3);
  CHECK(zeros && SysStringLen(zeros) == 3 && zeros[0] == 0 && zeros[3] == 0);
  SysFreeString(zeros);
  /* Null stands for the empty string throughout: allocating from null gives null, its length is 0,
     and freeing it does nothing. */
  CHECK(SysAllocString(NULL) == NULL && SysStringLen(NULL) == 0);
  SysFreeString(NULL);
}

static void Variants(void) {
  VARIANT args[3];
  /* Arguments are passed as an array of variants, so neighbours must lie exactly one VARIANT
     apart. */
  CHECK((char*)&args[1] - (char*)&args[0] == (ptrdiff_t)sizeof(VARIANT));
  for (int i = 0; i < 3; ++i) VariantInit(&args[i]);
  CHECK(args[2].vt == VT_EMPTY);

  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u" 12.5 ");
  CHECK(VariantCopy(&args[0], &text) == S_OK);
  /* The copy owns a string of its own, so the two variants can be cleared separately; a shared
     pointer would be freed twice. */
  CHECK(args[0].vt == VT_BSTR && args[0].bstrVal != text.bstrVal && SameText(args[0].bstrVal, " 12.5 "));

  CHECK(VariantChangeType(&args[1], &text, 0, VT_R8) == S_OK);
  CHECK(args[1].vt == VT_R8 && args[1].dblVal == 12.5);

  /* A decimal: held in the whole variant, its reserved word being the tag. */
  CHECK(VariantChangeType(&args[2], &text, 0, VT_DECIMAL) == S_OK);
  CHECK(args[2].vt == VT_DECIMAL && args[2].decVal.wReserved == VT_DECIMAL);
  /* 12.5 is stored as the integer 125 with scale 1, that is 125 / 10, and the sign is kept apart. */
  CHECK(args[2].decVal.Lo64 == 125 && args[2].decVal.Hi32 == 0 && args[2].decVal.scale == 1 &&
        args[2].decVal.sign == 0);
  VARIANT number;
  VariantInit(&number);
  CHECK(VariantChangeType(&number, &args[2], 0, VT_I4) == S_OK);
  CHECK(number.vt == VT_I4 && number.lVal == 12); /* halves to even */
  /* Setting the sign alone turns 12.5 into -12.5; the magnitude stays 125. */
  args[2].decVal.sign = DECIMAL_NEG;
  CHECK(VariantChangeType(&number, &args[2], 0, VT_BSTR) == S_OK);
  CHECK(number.vt == VT_BSTR && SameText(number.bstrVal, "-12.5"));
  CHECK(VariantChangeType(&number, &args[2], 0, VT_UNKNOWN) == DISP_E_TYPEMISMATCH);
  CHECK(number.vt == VT_BSTR); /* a failure leaves the destination */

  VARIANT flag;
  VariantInit(&flag);
  flag.vt = VT_BOOL;
  flag.boolVal = VARIANT_TRUE;
  /* VARIANT_ALPHABOOL asks for the word instead of a number. */
  CHECK(VariantChangeType(&number, &flag, VARIANT_ALPHABOOL, VT_BSTR) == S_OK);
  CHECK(SameText(number.bstrVal, "True"));

  /* A reference is followed by VariantCopyInd. */
  VARIANT ref;
  VariantInit(&ref);
  ref.vt = VT_BYREF | VT_DECIMAL;
  /* The reference points into args[2], so that variant must stay alive and uncleared until the
     copy is made. */
  ref.pdecVal = &args[2].decVal;
  CHECK(VariantCopyInd(&number, &ref) == S_OK);
  CHECK(number.vt == VT_DECIMAL && number.decVal.Lo64 == 125 && number.decVal.sign == DECIMAL_NEG);

  VARIANT bad;
  VariantInit(&bad);
  /* A type tag that names no known type must be refused by VariantClear. */
  bad.vt = 0x0FFF;
  CHECK(VariantClear(&bad) == DISP_E_BADVARTYPE);
  CHECK(VariantClear(&number) == S_OK && number.vt == VT_EMPTY);
  CHECK(VariantClear(&text) == S_OK);
  for (int i = 0; i < 3; ++i) CHECK(VariantClear(&args[i]) == S_OK);
}

static void SafeArrays(void) {
  /* The vector has lower bound 1 and four elements, so its valid indexes are 1 to 4. */
  SAFEARRAY* psa = SafeArrayCreateVector(VT_UI1, 1, 4);
  CHECK(psa != NULL);
  if (!psa) return;
  CHECK(psa->cDims == 1 && psa->cbElements == 1 && psa->rgsabound[0].cElements == 4 && psa->rgsabound[0].lLbound == 1 &&
        (psa->fFeatures & FADF_HAVEVARTYPE));
  VARTYPE vt = VT_EMPTY;
  CHECK(SafeArrayGetVartype(psa, &vt) == S_OK && vt == VT_UI1);
  const BYTE value = 0xAB;
  LONG index = 4;
  CHECK(SafeArrayPutElement(psa, &index, &value) == S_OK);
  index = 5;
  CHECK(SafeArrayPutElement(psa, &index, &value) == DISP_E_BADINDEX);
  BYTE* data = NULL;
  /* The raw data counts from 0, so the element put at index 4 is data[3]. Access also locks the
     array until SafeArrayUnaccessData. */
  CHECK(SafeArrayAccessData(psa, (void**)&data) == S_OK && data && data[3] == 0xAB);
  /* A locked array refuses to be destroyed and stays intact, as the calls after this one still use
     it. */
  CHECK(SafeArrayDestroy(psa) == DISP_E_ARRAYISLOCKED);
  CHECK(SafeArrayUnaccessData(psa) == S_OK);

  VARIANT holder, copy;
  VariantInit(&holder);
  VariantInit(&copy);
  holder.vt = VT_ARRAY | VT_UI1;
  holder.parray = psa;
  /* Copying a variant that holds an array duplicates the array, bounds included; the upper bound
     stays 4. */
  CHECK(VariantCopy(&copy, &holder) == S_OK && copy.parray != psa);
  LONG upper = 0;
  CHECK(SafeArrayGetUBound(copy.parray, 1, &upper) == S_OK && upper == 4);
  CHECK(VariantClear(&copy) == S_OK);
  /* The holder owns psa, so clearing it destroys the array; a separate SafeArrayDestroy afterwards
     would free it twice. */
  CHECK(VariantClear(&holder) == S_OK);

  /* A descriptor of the client's own, on its stack: never freed. */
  BYTE bytes[2] = {1, 2};
  SAFEARRAY own;
  /* Zeroing the descriptor also leaves its lock count at 0, without which the destroy below would
     be refused. */
  memset(&own, 0, sizeof own);
  own.cDims = 1;
  /* FADF_AUTO marks a descriptor that lives on the stack, which the runtime must not hand to its
     allocator. */
  own.fFeatures = FADF_AUTO;
  own.cbElements = 1;
  own.pvData = bytes;
  own.rgsabound[0].cElements = 2;
  CHECK(SafeArrayDestroy(&own) == S_OK);
  CHECK(SafeArrayCreateVector(VT_BSTR, 0, 1) == NULL);
}

static void ErrorInformation(void) {
  ICreateErrorInfo* create = NULL;
  CHECK(CreateErrorInfo(&create) == S_OK && create);
  if (!create) return;
  CHECK(create->lpVtbl->SetDescription(create, u"Out of paper") == S_OK);
  CHECK(create->lpVtbl->SetSource(create, u"Printer") == S_OK);
  CHECK(create->lpVtbl->SetGUID(create, &IID_IDispatch) == S_OK);
  IErrorInfo* info = NULL;
  CHECK(create->lpVtbl->QueryInterface(create, &IID_IErrorInfo, (void**)&info) == S_OK && info);
  /* The query added a second reference to the same object, so releasing the creating interface
     leaves one. */
  CHECK(create->lpVtbl->Release(create) == 1);
  CHECK(SetErrorInfo(0, info) == S_OK);
  CHECK(info->lpVtbl->Release(info) == 1); /* the thread's record holds it */

  IErrorInfo* taken = NULL;
  /* Taking the record empties the thread's slot and passes its reference to the caller, so the
     count stays at 1 and the release below brings it to 0. */
  CHECK(GetErrorInfo(0, &taken) == S_OK && taken == info);
  BSTR text = NULL;
  CHECK(taken->lpVtbl->GetDescription(taken, &text) == S_OK && SameText(text, "Out of paper"));
  SysFreeString(text);
  CHECK(taken->lpVtbl->GetSource(taken, &text) == S_OK && SameText(text, "Printer"));
  SysFreeString(text);
  GUID guid;
  CHECK(taken->lpVtbl->GetGUID(taken, &guid) == S_OK && memcmp(&guid, &IID_IDispatch, sizeof guid) == 0);
  CHECK(taken->lpVtbl->Release(taken) == 0);
  /* The slot was emptied by the first call, so a second one gives S_FALSE and a null pointer. */
  CHECK(GetErrorInfo(0, &taken) == S_FALSE && taken == NULL);
  /* The first argument is reserved and has to be 0. */
  CHECK(SetErrorInfo(1, NULL) == E_INVALIDARG);
}

/* An object made in C: the runtime calls it through its function table
 * only, and it counts what it is asked. */
typedef struct Counted {
  /* This has to be the first member: the functions below cast the IUnknown pointer straight back
     to Counted. */
  IUnknown unknown;
  ULONG refs;
  int queries;
} Counted;

static HRESULT CountedQueryInterface(IUnknown* This, REFIID riid, void** ppv) {
  Counted* self = (Counted*)This;
  /* Counted before the id is compared, so refused queries show up too. */
  ++self->queries;
  if (memcmp(riid, &IID_IUnknown, sizeof *riid) == 0) {
    *ppv = This;
    /* A successful query hands out a reference that the caller has to release. */
    ++self->refs;
    return S_OK;
  }
  *ppv = NULL;
  return E_NOINTERFACE;
}
static ULONG CountedAddRef(IUnknown* This) { return ++((Counted*)This)->refs; }
/* Reaching zero frees nothing, since the object lives on the stack of ObjectsMadeInC; the count is
   there to be checked. */
static ULONG CountedRelease(IUnknown* This) { return --((Counted*)This)->refs; }
static const IUnknownVtbl kCountedVtbl = {CountedQueryInterface, CountedAddRef, CountedRelease};

static void ObjectsMadeInC(void) {
  /* The count starts at 1 for the local variable itself, so it should return to 1 whenever the
     runtime has let go. */
  Counted counted = {{&kCountedVtbl}, 1, 0};
  VARIANT held, copy, dispatch;
  VariantInit(&held);
  VariantInit(&copy);
  VariantInit(&dispatch);
  held.vt = VT_UNKNOWN;
  /* No reference is added for held, and held is not cleared either; clearing it would release the
     local's own reference. */
  held.punkVal = &counted.unknown;
  CHECK(VariantCopy(&copy, &held) == S_OK && counted.refs == 2);
  CHECK(VariantChangeType(&dispatch, &held, 0, VT_DISPATCH) == DISP_E_TYPEMISMATCH);
  /* The conversion asks the object for IDispatch once, is refused, and must leave no reference
     behind. */
  CHECK(counted.queries == 1 && counted.refs == 2);
  CHECK(VariantClear(&copy) == S_OK && counted.refs == 1);

  /* The thread's error record may be any object answering IErrorInfo; this
   * one is only held and handed back. */
  CHECK(SetErrorInfo(0, (IErrorInfo*)&counted.unknown) == S_OK && counted.refs == 2);
  IErrorInfo* back = NULL;
  /* The thread's reference moves to the caller, so the count stays at 2 rather than rising to 3. */
  CHECK(GetErrorInfo(0, &back) == S_OK && back == (IErrorInfo*)&counted.unknown && counted.refs == 2);
  CHECK(((IUnknown*)back)->lpVtbl->Release((IUnknown*)back) == 1);
}

static void Creation(void) {
  CLSID clsid;
  CHECK(CLSIDFromString(u"{00020400-0000-0000-c000-000000000046}", &clsid) == S_OK);
  CHECK(memcmp(&clsid, &IID_IDispatch, sizeof clsid) == 0 && IID_IDispatch.Data1 == 0x00020400);
  OLECHAR text[39];
  /* The text is 38 characters with its braces, and the terminator makes 39, which is also the
     count returned. */
  CHECK(StringFromGUID2(&clsid, text, 39) == 39);
  BSTR copy = SysAllocString(text);
  /* The input had a lowercase "c" in its fourth group; output is in uppercase. */
  CHECK(SameText(copy, "{00020400-0000-0000-C000-000000000046}"));
  SysFreeString(copy);
  /* One character too few for the terminator gives 0. */
  CHECK(StringFromGUID2(&clsid, text, 38) == 0);
  /* The braces are required. */
  CHECK(CLSIDFromString(u"00020400-0000-0000-C000-000000000046", &clsid) == CO_E_CLASSSTRING);

  /* Nothing is registered in the empty registry: each failure says why. */
  CHECK(CLSIDFromProgID(u"No.Such.Thing", &clsid) == CO_E_CLASSSTRING);
  IErrorInfo* info = NULL;
  CHECK(GetErrorInfo(0, &info) == S_OK && info);
  if (info) {
    BSTR description = NULL;
    CHECK(info->lpVtbl->GetDescription(info, &description) == S_OK &&
          SameText(description, "The ProgID \"No.Such.Thing\" is not registered"));
    SysFreeString(description);
    info->lpVtbl->Release(info);
  }
  /* Starts non-null so that the null check below proves the failed call cleared it; the pointer is
     not followed. */
  IUnknown* object = (IUnknown*)&clsid;
  /* An interface id serves as the class id here, one that has no registration in the empty
     registry. */
  CHECK(CoCreateInstance(&IID_IDispatch, NULL, CLSCTX_INPROC_SERVER, &IID_IUnknown, (void**)&object) ==
        REGDB_E_CLASSNOTREG);
  CHECK(object == NULL);
  CHECK(GetErrorInfo(0, &info) == S_OK && info);
  if (info) info->lpVtbl->Release(info);
  CoFreeUnusedLibraries();
}

int main(void) {
  char folder[] = "/tmp/pv-com-c-XXXXXX";
  /* Exit code 2 tells a failed setup from failed checks, which give 1. */
  if (!mkdtemp(folder)) return 2;
  char registry[64];
  snprintf(registry, sizeof registry, "%s/registry", folder);
  /* Set before any runtime call, so that Creation finds an empty registry rather than the user's
     own. */
  setenv("PLOTVANE_REGISTRY", registry, 1);

  Strings();
  Variants();
  SafeArrays();
  ErrorInformation();
  ObjectsMadeInC();
  Creation();

  /* The file goes first because rmdir removes only an empty folder; its result is ignored, as the
     file may not have been created. */
  unlink(registry);
  rmdir(folder);
  if (failures) fprintf(stderr, "%d checks failed\n", failures);
  return failures ? 1 : 0;
}
