#ifndef PLOTVANE_PLATFORM_PNG_PNG_CODEC_H
#define PLOTVANE_PLATFORM_PNG_PNG_CODEC_H
/*
 * The PNG codec over libpng, in C. libpng reports errors through an error
 * routine that must not return; here it jumps (longjmp) back to the entry
 * point of this codec, inside C code only, and the entry point releases
 * libpng's structures and returns an error code with the message. No C++
 * frame is ever jumped over: the callbacks below must not throw or jump,
 * they answer failure by their return value.
 */

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { PV_PNG_MESSAGE_SIZE = 256 };

/* Colour types and interlace methods as the file stores them. */
enum {
  PV_PNG_GRAY = 0,
  PV_PNG_RGB = 2,
  PV_PNG_PALETTE = 3,
  PV_PNG_GRAY_ALPHA = 4,
  PV_PNG_RGB_ALPHA = 6
};

typedef struct pv_png_color {
  unsigned char red;
  unsigned char green;
  unsigned char blue;
} pv_png_color;

/* ------------------------------------------------------------------ write */

enum { PV_PNG_BACKGROUND_NONE = 0, PV_PNG_BACKGROUND_INDEX = 1, PV_PNG_BACKGROUND_GRAY = 2, PV_PNG_BACKGROUND_RGB = 3 };
enum { PV_PNG_TRANSPARENCY_NONE = 0, PV_PNG_TRANSPARENCY_ALPHA_TABLE = 1, PV_PNG_TRANSPARENCY_RGB = 2 };

typedef struct pv_png_write_options {
  unsigned width;
  unsigned height;
  int bit_depth;           /* 1, 4 or 8 */
  int color_type;          /* PV_PNG_GRAY, PV_PNG_RGB or PV_PNG_PALETTE */
  int interlaced;          /* nonzero: Adam7 */
  int bgr;                 /* nonzero: RGB rows come as blue, green, red */
  const pv_png_color* palette; /* PLTE of a palette picture */
  int palette_count;
  unsigned long x_pixels_per_metre; /* pHYs, unit metre */
  unsigned long y_pixels_per_metre;
  double gamma;            /* gAMA */
  int background_kind;     /* bKGD: PV_PNG_BACKGROUND_... */
  unsigned background_index;
  unsigned background_gray;
  pv_png_color background_rgb;
  int transparency_kind;   /* tRNS: PV_PNG_TRANSPARENCY_... */
  const unsigned char* transparency_alpha;
  int transparency_count;
  pv_png_color transparency_rgb;
  int compression_level;   /* 0..9, or -1 for libpng's default */
} pv_png_write_options;

typedef struct pv_png_writer {
  void* context;
  /* The next encoded bytes; nonzero stops the encode as a failure. */
  int (*write)(void* context, const unsigned char* data, size_t size);
  /* Row y (0 = top) for the given pass; null stops the encode as a failure. */
  const unsigned char* (*row)(void* context, int pass, int y);
} pv_png_writer;

/* 0 on success; otherwise a failure described in message. */
int pv_png_encode(const pv_png_write_options* options, const pv_png_writer* writer,
                  char message[PV_PNG_MESSAGE_SIZE]);

/* ------------------------------------------------------------------- read */

typedef struct pv_png_read_options {
  unsigned long max_width;
  unsigned long max_height;
  unsigned long long max_pixels;
  /* Bytes of the file after the signature, or 0 when unknown. A file too
   * short to hold its picture's data even at deflate's best ratio is
   * refused before anything is allocated for the picture. */
  unsigned long long data_size;
  /* Transparent pixels are put on this colour unless the file has its own
   * background (bKGD) and use_own_background is zero. */
  int use_own_background;
  pv_png_color own_background;
} pv_png_read_options;

typedef struct pv_png_header {
  unsigned width;
  unsigned height;
  int bit_depth;           /* of the file: 1, 2, 4, 8 or 16 */
  int color_type;          /* of the file */
  int interlace;           /* 0 or 1 */
  int passes;              /* 7 for Adam7, else 1 */
  /* The rows as they are delivered, after libpng's transformations. */
  int output_bit_depth;
  int output_channels;
  size_t output_row_bytes;
  int has_srgb;            /* the file has sRGB: no gamma was set */
  int srgb_intent;
  int gamma_set;           /* gamma below was given to libpng as the file's */
  double gamma;
  int x_dpi;               /* from pHYs in metres, else 0 */
  int y_dpi;
  pv_png_color palette[256]; /* of a palette file, after libpng's transformations */
  int palette_count;
} pv_png_header;

typedef struct pv_png_reader {
  void* context;
  /* Up to size bytes into data; answers how many were read. */
  size_t (*read)(void* context, unsigned char* data, size_t size);
  /* Once the header is known; nonzero stops the decode as a failure. */
  int (*begin)(void* context, const pv_png_header* header);
  /* Where row y (0 = top) of the given pass goes: at least output_row_bytes
   * bytes that stay in place for every pass. Null stops as a failure. */
  unsigned char* (*row)(void* context, int pass, int y);
} pv_png_reader;

/* Reads a PNG file whose 8-byte signature was consumed already.
 * 0 on success; otherwise a failure described in message. */
int pv_png_decode(const pv_png_read_options* options, const pv_png_reader* reader,
                  char message[PV_PNG_MESSAGE_SIZE]);

#ifdef __cplusplus
}
#endif

#endif
