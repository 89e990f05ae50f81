/*
 * The encoder's memory manager over the thread's kept work memory. Every
 * request of one picture is carved from the thread's block in order (the
 * library frees nothing before the picture ends but its whole image pool);
 * what does not fit goes to extra chunks, and at the end of a picture that
 * needed them the block is made anew at the size the picture used, so the
 * next picture of that size fits in it.
 *
 * Virtual arrays (the coefficients of a progressive picture) are always
 * whole in memory: there is no backing store.
 */

#include "platform/picture/jpeg_work_memory.h"

#include <pthread.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <jerror.h>

/* Every piece starts on this boundary and is padded to it: libjpeg's SIMD
 * code wants 32-byte aligned rows and may read up to the next boundary. */
enum { PV_ALIGN = 64 };
/* Extra chunks hold at least this much, so small requests share them. */
enum { PV_CHUNK_MINIMUM = 256 * 1024 };
/* A larger single request is refused, as libjpeg's own manager does. */
#define PV_MAX_REQUEST ((size_t)1000000000)

typedef struct pv_chunk {
  struct pv_chunk* next;
  size_t size; /* usable bytes after the header */
} pv_chunk;

/* The header is padded so that the usable part starts aligned as malloc's. */
enum { PV_CHUNK_HEADER = (sizeof(pv_chunk) + 15) / 16 * 16 };

struct pv_jpeg_work {
  void* allocation;     /* the kept block as malloc'd, null when none */
  unsigned char* block; /* its first aligned byte */
  size_t capacity;
  size_t used;
  pv_chunk* chunks;   /* extra chunks of this picture, latest first */
  size_t chunk_used;  /* bytes used in the latest chunk */
  size_t extra;       /* bytes the picture took beyond the block */
  int busy;
};

struct jvirt_sarray_control {
  JSAMPARRAY rows; /* null until realized */
  JDIMENSION rows_in_array;
  JDIMENSION samplesperrow;
  JDIMENSION maxaccess;
  boolean pre_zero;
  jvirt_sarray_ptr next;
};

struct jvirt_barray_control {
  JBLOCKARRAY rows; /* null until realized */
  JDIMENSION rows_in_array;
  JDIMENSION blocksperrow;
  JDIMENSION maxaccess;
  boolean pre_zero;
  jvirt_barray_ptr next;
};

typedef struct pv_work_mgr {
  struct jpeg_memory_mgr pub;
  struct jpeg_memory_mgr* library; /* the manager jpeg_create_compress made */
  pv_jpeg_work* work;
  jvirt_sarray_ptr sarrays;
  jvirt_barray_ptr barrays;
} pv_work_mgr;

/* ------------------------------------------------------------ per thread */

static pthread_key_t pv_work_key;
static pthread_once_t pv_work_once = PTHREAD_ONCE_INIT;
static int pv_work_key_made = 0;

static void pv_work_free_chunks(pv_jpeg_work* work) {
  while (work->chunks) {
    pv_chunk* next = work->chunks->next;
    free(work->chunks);
    work->chunks = next;
  }
  work->chunk_used = 0;
  work->extra = 0;
}

static void pv_work_destroy(void* value) {
  pv_jpeg_work* work = (pv_jpeg_work*)value;
  if (!work) return;
  pv_work_free_chunks(work);
  free(work->allocation);
  free(work);
}

static void pv_work_make_key(void) { pv_work_key_made = pthread_key_create(&pv_work_key, pv_work_destroy) == 0; }

pv_jpeg_work* pv_jpeg_thread_work(void) {
  pv_jpeg_work* work;
  if (pthread_once(&pv_work_once, pv_work_make_key) != 0 || !pv_work_key_made) return NULL;
  work = (pv_jpeg_work*)pthread_getspecific(pv_work_key);
  if (work) return work;
  work = (pv_jpeg_work*)calloc(1, sizeof(pv_jpeg_work));
  if (!work) return NULL;
  if (pthread_setspecific(pv_work_key, work) != 0) {
    free(work);
    return NULL;
  }
  return work;
}

size_t pv_jpeg_work_kept_bytes(void) {
  pv_jpeg_work* work;
  if (pthread_once(&pv_work_once, pv_work_make_key) != 0 || !pv_work_key_made) return 0;
  work = (pv_jpeg_work*)pthread_getspecific(pv_work_key);
  return work ? work->capacity : 0;
}

/* ------------------------------------------------------------- carving */

static size_t pv_round_up(size_t n, size_t to) { return (n + to - 1) / to * to; }

static void* pv_take(j_common_ptr cinfo, size_t bytes) {
  pv_jpeg_work* work = ((pv_work_mgr*)cinfo->mem)->work;
  unsigned char* at;
  if (bytes > PV_MAX_REQUEST) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 20);
  bytes = pv_round_up(bytes == 0 ? 1 : bytes, PV_ALIGN);
  if (work->chunks == NULL && work->used + bytes <= work->capacity) {
    at = work->block + work->used;
    work->used += bytes;
    return at;
  }
  if (work->chunks == NULL || work->chunk_used + bytes > work->chunks->size) {
    size_t size = bytes > PV_CHUNK_MINIMUM ? bytes : PV_CHUNK_MINIMUM;
    pv_chunk* chunk = (pv_chunk*)malloc(PV_CHUNK_HEADER + size + PV_ALIGN);
    if (!chunk) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 21);
    chunk->next = work->chunks;
    chunk->size = size;
    work->chunks = chunk;
    work->chunk_used = 0;
  }
  at = (unsigned char*)work->chunks + PV_CHUNK_HEADER;
  at += (PV_ALIGN - (uintptr_t)at % PV_ALIGN) % PV_ALIGN;
  at += work->chunk_used;
  work->chunk_used += bytes;
  work->extra += bytes;
  return at;
}

static void pv_check_pool(j_common_ptr cinfo, int pool_id) {
  if (pool_id < 0 || pool_id >= JPOOL_NUMPOOLS) ERREXIT1(cinfo, JERR_BAD_POOL_ID, pool_id);
}

/* ---------------------------------------------------- the manager's methods */

static void* pv_alloc_small(j_common_ptr cinfo, int pool_id, size_t sizeofobject) {
  pv_check_pool(cinfo, pool_id);
  return pv_take(cinfo, sizeofobject);
}

static void* pv_alloc_large(j_common_ptr cinfo, int pool_id, size_t sizeofobject) {
  pv_check_pool(cinfo, pool_id);
  return pv_take(cinfo, sizeofobject);
}

static JSAMPARRAY pv_alloc_sarray(j_common_ptr cinfo, int pool_id, JDIMENSION samplesperrow, JDIMENSION numrows) {
  JSAMPARRAY rows;
  unsigned char* data;
  size_t stride;
  JDIMENSION i;
  pv_check_pool(cinfo, pool_id);
  /* Rows padded to twice the SIMD alignment, as the library's own. */
  stride = pv_round_up((size_t)samplesperrow * sizeof(JSAMPLE), 2 * 32);
  if (numrows > 0 && stride > PV_MAX_REQUEST / numrows) ERREXIT(cinfo, JERR_WIDTH_OVERFLOW);
  rows = (JSAMPARRAY)pv_take(cinfo, (size_t)numrows * sizeof(JSAMPROW));
  data = (unsigned char*)pv_take(cinfo, stride * numrows);
  for (i = 0; i < numrows; i++) rows[i] = (JSAMPROW)(data + stride * i);
  return rows;
}

static JBLOCKARRAY pv_alloc_barray(j_common_ptr cinfo, int pool_id, JDIMENSION blocksperrow, JDIMENSION numrows) {
  JBLOCKARRAY rows;
  unsigned char* data;
  size_t stride;
  JDIMENSION i;
  pv_check_pool(cinfo, pool_id);
  stride = (size_t)blocksperrow * sizeof(JBLOCK);
  if (numrows > 0 && stride > PV_MAX_REQUEST / numrows) ERREXIT(cinfo, JERR_WIDTH_OVERFLOW);
  rows = (JBLOCKARRAY)pv_take(cinfo, (size_t)numrows * sizeof(JBLOCKROW));
  data = (unsigned char*)pv_take(cinfo, stride * numrows);
  for (i = 0; i < numrows; i++) rows[i] = (JBLOCKROW)(data + stride * i);
  return rows;
}

static jvirt_sarray_ptr pv_request_virt_sarray(j_common_ptr cinfo, int pool_id, boolean pre_zero,
                                               JDIMENSION samplesperrow, JDIMENSION numrows,
                                               JDIMENSION maxaccess) {
  pv_work_mgr* mgr = (pv_work_mgr*)cinfo->mem;
  jvirt_sarray_ptr array;
  if (pool_id != JPOOL_IMAGE) ERREXIT1(cinfo, JERR_BAD_POOL_ID, pool_id);
  array = (jvirt_sarray_ptr)pv_take(cinfo, sizeof(struct jvirt_sarray_control));
  array->rows = NULL;
  array->rows_in_array = numrows;
  array->samplesperrow = samplesperrow;
  array->maxaccess = maxaccess;
  array->pre_zero = pre_zero;
  array->next = mgr->sarrays;
  mgr->sarrays = array;
  return array;
}

static jvirt_barray_ptr pv_request_virt_barray(j_common_ptr cinfo, int pool_id, boolean pre_zero,
                                               JDIMENSION blocksperrow, JDIMENSION numrows,
                                               JDIMENSION maxaccess) {
  pv_work_mgr* mgr = (pv_work_mgr*)cinfo->mem;
  jvirt_barray_ptr array;
  if (pool_id != JPOOL_IMAGE) ERREXIT1(cinfo, JERR_BAD_POOL_ID, pool_id);
  array = (jvirt_barray_ptr)pv_take(cinfo, sizeof(struct jvirt_barray_control));
  array->rows = NULL;
  array->rows_in_array = numrows;
  array->blocksperrow = blocksperrow;
  array->maxaccess = maxaccess;
  array->pre_zero = pre_zero;
  array->next = mgr->barrays;
  mgr->barrays = array;
  return array;
}

static void pv_realize_virt_arrays(j_common_ptr cinfo) {
  pv_work_mgr* mgr = (pv_work_mgr*)cinfo->mem;
  jvirt_sarray_ptr s;
  jvirt_barray_ptr b;
  JDIMENSION i;
  for (s = mgr->sarrays; s; s = s->next) {
    if (s->rows) continue;
    s->rows = pv_alloc_sarray(cinfo, JPOOL_IMAGE, s->samplesperrow, s->rows_in_array);
    if (s->pre_zero)
      for (i = 0; i < s->rows_in_array; i++) memset(s->rows[i], 0, (size_t)s->samplesperrow * sizeof(JSAMPLE));
  }
  for (b = mgr->barrays; b; b = b->next) {
    if (b->rows) continue;
    b->rows = pv_alloc_barray(cinfo, JPOOL_IMAGE, b->blocksperrow, b->rows_in_array);
    if (b->pre_zero)
      for (i = 0; i < b->rows_in_array; i++) memset(b->rows[i], 0, (size_t)b->blocksperrow * sizeof(JBLOCK));
  }
}

static JSAMPARRAY pv_access_virt_sarray(j_common_ptr cinfo, jvirt_sarray_ptr ptr, JDIMENSION start_row,
                                        JDIMENSION num_rows, boolean writable) {
  (void)writable;
  if (!ptr->rows || start_row > ptr->rows_in_array || num_rows > ptr->rows_in_array - start_row ||
      num_rows > ptr->maxaccess)
    ERREXIT(cinfo, JERR_BAD_VIRTUAL_ACCESS);
  return ptr->rows + start_row;
}

static JBLOCKARRAY pv_access_virt_barray(j_common_ptr cinfo, jvirt_barray_ptr ptr, JDIMENSION start_row,
                                         JDIMENSION num_rows, boolean writable) {
  (void)writable;
  if (!ptr->rows || start_row > ptr->rows_in_array || num_rows > ptr->rows_in_array - start_row ||
      num_rows > ptr->maxaccess)
    ERREXIT(cinfo, JERR_BAD_VIRTUAL_ACCESS);
  return ptr->rows + start_row;
}

/* The memory itself stays the picture's until pv_jpeg_work_finish; an
 * image pool freed only forgets its virtual arrays. */
static void pv_free_pool(j_common_ptr cinfo, int pool_id) {
  pv_work_mgr* mgr = (pv_work_mgr*)cinfo->mem;
  pv_check_pool(cinfo, pool_id);
  if (pool_id == JPOOL_IMAGE) {
    mgr->sarrays = NULL;
    mgr->barrays = NULL;
  }
}

static void pv_self_destruct(j_common_ptr cinfo) {
  pv_work_mgr* mgr = (pv_work_mgr*)cinfo->mem;
  cinfo->mem = mgr->library;
  (*cinfo->mem->self_destruct)(cinfo);
}

/* ----------------------------------------------------------- installing */

size_t pv_jpeg_work_manager_size(void) { return sizeof(pv_work_mgr); }

void pv_jpeg_work_install(pv_jpeg_work* work, void* manager_storage, j_compress_ptr cinfo) {
  pv_work_mgr* mgr = (pv_work_mgr*)manager_storage;
  memset(mgr, 0, sizeof(*mgr));
  mgr->library = cinfo->mem;
  mgr->work = work;
  mgr->pub.alloc_small = pv_alloc_small;
  mgr->pub.alloc_large = pv_alloc_large;
  mgr->pub.alloc_sarray = pv_alloc_sarray;
  mgr->pub.alloc_barray = pv_alloc_barray;
  mgr->pub.request_virt_sarray = pv_request_virt_sarray;
  mgr->pub.request_virt_barray = pv_request_virt_barray;
  mgr->pub.realize_virt_arrays = pv_realize_virt_arrays;
  mgr->pub.access_virt_sarray = pv_access_virt_sarray;
  mgr->pub.access_virt_barray = pv_access_virt_barray;
  mgr->pub.free_pool = pv_free_pool;
  mgr->pub.self_destruct = pv_self_destruct;
  mgr->pub.max_memory_to_use = cinfo->mem->max_memory_to_use;
  mgr->pub.max_alloc_chunk = cinfo->mem->max_alloc_chunk;
  work->busy = 1;
  work->used = 0;
  cinfo->mem = &mgr->pub;
}

void pv_jpeg_work_finish(pv_jpeg_work* work) {
  const size_t needed = work->used + work->extra;
  const int grew = work->chunks != NULL;
  pv_work_free_chunks(work);
  if (grew) {
    /* A larger picture than the block was made for: one block of what it
     * used, with some room, for the pictures after it. */
    size_t capacity = pv_round_up(needed + needed / 8, 64 * 1024);
    free(work->allocation);
    work->allocation = NULL;
    work->block = NULL;
    work->capacity = 0;
    if (capacity <= PV_JPEG_WORK_KEEP_LIMIT) {
      work->allocation = malloc(capacity + PV_ALIGN);
      if (work->allocation) {
        work->block = (unsigned char*)work->allocation;
        work->block += (PV_ALIGN - (uintptr_t)work->block % PV_ALIGN) % PV_ALIGN;
        work->capacity = capacity;
      }
    }
  }
  work->used = 0;
  work->busy = 0;
}

int pv_jpeg_work_busy(const pv_jpeg_work* work) { return work->busy; }
