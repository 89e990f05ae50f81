#ifndef PLOTVANE_PLATFORM_PICTURE_JPEG_WORK_MEMORY_H
#define PLOTVANE_PLATFORM_PICTURE_JPEG_WORK_MEMORY_H
/*
 * Work memory of the JPEG encoder kept per thread from one picture to the
 * next. Progressive encoding keeps the whole picture's coefficients, a few
 * megabytes for a large chart; with libjpeg's own memory manager they are
 * malloc'd and freed for every picture, and the allocator hands such blocks
 * back to the system, so the next picture faults every page in again. Here
 * the encoder's memory manager is ours: everything it asks for comes from
 * one block owned by the thread, reused by the next picture. The block
 * grows when a picture needs more (the smaller one is freed then), and one
 * above PV_JPEG_WORK_KEEP_LIMIT is not kept after its picture. The
 * allocator's settings stay untouched.
 *
 * Internal to the codec (C, libjpeg's frames); nothing here jumps except
 * through libjpeg's own error exit.
 */

#include <stddef.h>
#include <stdio.h>

#include <jpeglib.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { PV_JPEG_WORK_KEEP_LIMIT = 64 * 1024 * 1024 };

typedef struct pv_jpeg_work pv_jpeg_work;

/* The calling thread's work memory, made on first use; null when it could
 * not be made (the encoder then keeps libjpeg's own manager). */
pv_jpeg_work* pv_jpeg_thread_work(void);

/* Size of the manager state that pv_jpeg_work_install places; the caller
 * provides storage of at least this many bytes, aligned for pointers,
 * living as long as the compressor. */
size_t pv_jpeg_work_manager_size(void);

/* Replaces the memory manager of a compressor just made by
 * jpeg_create_compress. From then on jpeg_destroy_compress also gives the
 * library's own manager back. Only one compressor per thread may use the
 * work memory at a time. */
void pv_jpeg_work_install(pv_jpeg_work* work, void* manager_storage, j_compress_ptr cinfo);

/* After the compressor is destroyed: the memory becomes free for the next
 * picture, and is regrown into one block when this one needed more. */
void pv_jpeg_work_finish(pv_jpeg_work* work);

/* Nonzero while a compressor of this thread uses the work memory. */
int pv_jpeg_work_busy(const pv_jpeg_work* work);

/* The kept block's size in bytes (0 when none), for tests and benchmarks. */
size_t pv_jpeg_work_kept_bytes(void);

#ifdef __cplusplus
}
#endif

#endif
