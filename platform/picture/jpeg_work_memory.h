#ifndef PLOTVANE_PLATFORM_PICTURE_JPEG_WORK_MEMORY_H
#define PLOTVANE_PLATFORM_PICTURE_JPEG_WORK_MEMORY_H
/*
 * The JPEG encoder's work memory, taken from the process's buffer pool for
 * one picture and given back when its compressor is destroyed. Progressive
 * encoding keeps the whole picture's coefficients, a few megabytes for a
 * large chart; with libjpeg's own memory manager they are malloc'd and
 * freed for every picture, and the allocator hands such blocks back to the
 * system, so the next picture faults every page in again. Here the
 * encoder's memory manager is ours: everything it asks for is carved from
 * one pooled block, as large as the last picture of the thread that needed
 * more than its block (a picture larger than the pool keeps is not
 * remembered). Under the address sanitizer every piece is an allocation of
 * its own instead, so that the sanitizer sees each one's bounds.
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

/* Size of the manager state that pv_jpeg_work_install places; the caller
 * provides storage of at least this many bytes, aligned for pointers,
 * living as long as the compressor. */
size_t pv_jpeg_work_manager_size(void);

/* Replaces the memory manager of a compressor just made by
 * jpeg_create_compress. From then on jpeg_destroy_compress gives the work
 * memory back to the pool and the library's own manager back its memory. */
void pv_jpeg_work_install(void* manager_storage, j_compress_ptr cinfo);

/* The block the calling thread's next picture takes from the pool at once,
 * in bytes (0: none), for tests and benchmarks. */
size_t pv_jpeg_work_block_bytes(void);

#ifdef __cplusplus
}
#endif

#endif
