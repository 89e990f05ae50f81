/*
 * The encoder's memory manager over pooled work memory. Every request of
 * one picture is carved from one block in order (the library frees nothing
 * before the picture ends but its whole image pool); what does not fit goes
 * to extra chunks, and a picture that needed them makes the thread's next
 * pictures ask for a block of what it used, with some room.
 *
 * Virtual arrays (the coefficients of a progressive picture) are always
 * whole in memory: there is no backing store.
 */

#ifndef _POSIX_C_SOURCE
#define _POSIX_C_SOURCE 200112L
#endif

#include "platform/picture/jpeg_work_memory.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <jerror.h>

#include "platform/base/buffer_pool.h"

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

/* The header is padded so that the usable part starts on PV_ALIGN. */
enum { PV_CHUNK_HEADER = PV_ALIGN };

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
  jvirt_sarray_ptr sarrays;
  jvirt_barray_ptr barrays;
  unsigned char* block; /* from the pool, null when none */
  size_t capacity;
  size_t used;
  pv_chunk* chunks;  /* extra chunks of this picture, latest first */
  size_t chunk_used; /* bytes used in the latest chunk */
  size_t extra;      /* bytes the picture took beyond the block */
} pv_work_mgr;

/* The block the thread's next picture asks for: a number, not memory. */
static _Thread_local size_t pv_block_hint = 0;

size_t pv_jpeg_work_block_bytes(void) { return PV_BUFFER_POOL_KEEPS ? pv_block_hint : 0; }

/* ------------------------------------------------------------- carving */

static size_t pv_round_up(size_t n, size_t to) { return (n + to - 1) / to * to; }

static void* pv_take(j_common_ptr cinfo, size_t bytes) {
  pv_work_mgr* mgr = (pv_work_mgr*)cinfo->mem;
  unsigned char* at;
  if (bytes > PV_MAX_REQUEST) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 20);
  bytes = pv_round_up(bytes == 0 ? 1 : bytes, PV_ALIGN);
  if (mgr->chunks == NULL && mgr->used + bytes <= mgr->capacity) {
    at = mgr->block + mgr->used;
    mgr->used += bytes;
    return at;
  }
  /* Under the address sanitizer each piece is a chunk of its own, so that
   * an overflow past it is reported. */
  if (!PV_BUFFER_POOL_KEEPS || mgr->chunks == NULL || mgr->chunk_used + bytes > mgr->chunks->size) {
    size_t size = !PV_BUFFER_POOL_KEEPS || bytes > PV_CHUNK_MINIMUM ? bytes : PV_CHUNK_MINIMUM;
    void* memory = NULL;
    pv_chunk* chunk;
    if (posix_memalign(&memory, PV_ALIGN, PV_CHUNK_HEADER + size) != 0) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 21);
    chunk = (pv_chunk*)memory;
    chunk->next = mgr->chunks;
    chunk->size = size;
    mgr->chunks = chunk;
    mgr->chunk_used = 0;
  }
  at = (unsigned char*)mgr->chunks + PV_CHUNK_HEADER + mgr->chunk_used;
  mgr->chunk_used += bytes;
  mgr->extra += bytes;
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

/* The memory itself stays the picture's until the compressor goes; an
 * image pool freed only forgets its virtual arrays. */
static void pv_free_pool(j_common_ptr cinfo, int pool_id) {
  pv_work_mgr* mgr = (pv_work_mgr*)cinfo->mem;
  pv_check_pool(cinfo, pool_id);
  if (pool_id == JPOOL_IMAGE) {
    mgr->sarrays = NULL;
    mgr->barrays = NULL;
  }
}

/* The end of the picture: its memory goes back, and a picture that needed
 * more than its block makes the thread's next ones ask for what it used. */
static void pv_self_destruct(j_common_ptr cinfo) {
  pv_work_mgr* mgr = (pv_work_mgr*)cinfo->mem;
  const size_t needed = mgr->used + mgr->extra;
  while (mgr->chunks) {
    pv_chunk* next = mgr->chunks->next;
    free(mgr->chunks);
    mgr->chunks = next;
  }
  pv_give_buffer(mgr->block);
  mgr->block = NULL;
  if (PV_BUFFER_POOL_KEEPS && needed > mgr->capacity) {
    const size_t roomy = pv_round_up(needed + needed / 8, 64 * 1024);
    if (roomy <= PV_BUFFER_POOL_LARGEST) {
      pv_block_hint = roomy;
    } else if (needed <= PV_BUFFER_POOL_LARGEST) {
      pv_block_hint = PV_BUFFER_POOL_LARGEST;
    }
  }
  cinfo->mem = mgr->library;
  (*cinfo->mem->self_destruct)(cinfo);
}

/* ----------------------------------------------------------- installing */

size_t pv_jpeg_work_manager_size(void) { return sizeof(pv_work_mgr); }

void pv_jpeg_work_install(void* manager_storage, j_compress_ptr cinfo) {
  pv_work_mgr* mgr = (pv_work_mgr*)manager_storage;
  memset(mgr, 0, sizeof(*mgr));
  mgr->library = cinfo->mem;
  if (PV_BUFFER_POOL_KEEPS && pv_block_hint > 0) {
    mgr->block = (unsigned char*)pv_take_buffer(pv_block_hint);
    if (mgr->block) mgr->capacity = pv_block_hint;
  }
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
  cinfo->mem = &mgr->pub;
}
