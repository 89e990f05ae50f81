#ifndef PLOTVANE_PLATFORM_PICTURE_JPEG_CODEC_H
#define PLOTVANE_PLATFORM_PICTURE_JPEG_CODEC_H
/*
 * The JPEG codec over libjpeg, in C. libjpeg reports fatal errors through
 * an exit routine that must not return; here it jumps (longjmp) back to the
 * codec's entry point, inside this C code only, and the entry point returns
 * an error code with a message. No C++ frame is ever jumped over, and the
 * callbacks below must not throw or jump: they answer by return value.
 */

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { PV_JPEG_MESSAGE_SIZE = 256 };

/* Limits of one decode; the file is refused beyond them. */
typedef struct pv_jpeg_limits {
  long max_width;
  long max_height;
  long long max_pixels;
  long max_memory;   /* bytes libjpeg may use for its own buffers */
  long max_pixels_per_byte; /* pixels the file may claim per byte it has; 0: no check */
  int max_scans;     /* scans of a progressive file */
} pv_jpeg_limits;

/* Where decoded rows go. begin is called once the header is read, with the
 * picture's size and its resolution in dots per inch (0 when the file has
 * none); row once per row, top row first, with width red-green-blue
 * triplets. A nonzero answer of either stops the decode as a failure. */
typedef struct pv_jpeg_sink {
  void* context;
  int (*begin)(void* context, int width, int height, int dpi_x, int dpi_y);
  int (*row)(void* context, int y, const unsigned char* rgb, int width);
} pv_jpeg_sink;

/* 0 on success; otherwise a failure described in message. A file that ends
 * before its picture is complete counts as a failure. */
int pv_jpeg_decode(const unsigned char* data, size_t size, const pv_jpeg_limits* limits, const pv_jpeg_sink* sink,
                   char message[PV_JPEG_MESSAGE_SIZE]);

/* Where the bytes of a file read as it is decoded come from: read puts up
 * to size of the file's next bytes into buffer and answers how many, 0 at
 * the file's end, (size_t)-1 when reading failed. */
typedef struct pv_jpeg_reader {
  void* context;
  size_t (*read)(void* context, unsigned char* buffer, size_t size);
} pv_jpeg_reader;

/* As pv_jpeg_decode, for a file of size bytes taken from reader as the
 * decoder uses them. On success *used (when not null) is the number of
 * bytes up to the picture's end marker. */
int pv_jpeg_decode_from(const pv_jpeg_reader* reader, unsigned long long size, const pv_jpeg_limits* limits,
                        const pv_jpeg_sink* sink, unsigned long long* used, char message[PV_JPEG_MESSAGE_SIZE]);

/* Where rows to encode come from: row answers the red-green-blue triplets
 * of row y (top row first), or null to stop as a failure. */
typedef struct pv_jpeg_source {
  void* context;
  const unsigned char* (*row)(void* context, int y);
} pv_jpeg_source;

typedef struct pv_jpeg_encode_options {
  int quality;      /* 1..100; baseline-compatible tables are forced */
  int progressive;  /* nonzero: simple progression */
  int grayscale;    /* nonzero: one grey component */
  int dpi_x;        /* resolution written to the JFIF header, 0: none */
  int dpi_y;
} pv_jpeg_encode_options;

/* 0 on success with *out (to be released with pv_jpeg_free) and *out_size;
 * otherwise a failure described in message and *out null. */
int pv_jpeg_encode(int width, int height, const pv_jpeg_encode_options* options, const pv_jpeg_source* source,
                   unsigned char** out, unsigned long* out_size, char message[PV_JPEG_MESSAGE_SIZE]);
void pv_jpeg_free(unsigned char* buffer);

#ifdef __cplusplus
}
#endif

#endif
