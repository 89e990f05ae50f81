/*
 * PNG encoding and decoding through libpng. libpng's errors come to
 * PngErrorHandler, which keeps the message and jumps back to the entry point
 * of this file (setjmp/longjmp, C frames only); the entry point destroys
 * libpng's structures and returns the message. Warnings are ignored: the
 * component has no one to show them to.
 */

#include "platform/png/png_codec.h"

#include <limits.h>
#include <setjmp.h>
#include <stdlib.h>
#include <string.h>

#include <png.h>

/* Deflate never packs more than 1032 bytes into one byte (a 258-byte match
 * in two one-bit codes); a little more is allowed for the stream's framing. */
enum { PV_DEFLATE_BEST_RATIO = 1100, PV_FRAMING_SLACK = 64 };
/* libpng's own caps on what an ancillary chunk may cost. */
enum { PV_CHUNK_CACHE_MAX = 128, PV_CHUNK_MALLOC_MAX = 8 * 1024 * 1024 };

/* Ties one encode or decode call together: libpng hands this block back to the error handler as
   its error pointer and to the data callbacks as its I/O pointer. An encode fills in writer and a
   decode fills in reader; the caller keeps ownership of both. The block is allocated zeroed, so an
   empty message means that the handler has stored nothing. It lives on the heap and is freed by
   the entry point that made it, on success as well as after a jump. */
typedef struct pv_png_state {
  png_structp png;
  png_infop info;
  const pv_png_writer* writer;
  const pv_png_reader* reader;
  char message[PV_PNG_MESSAGE_SIZE];
} pv_png_state;

/* to must have room for PV_PNG_MESSAGE_SIZE bytes. Longer text is cut to one byte less, so the
   terminator always fits, and a null from gives an empty string. */
static void pv_copy_message(char* to, const char* from) {
  size_t n = from ? strlen(from) : 0;
  if (n >= PV_PNG_MESSAGE_SIZE) n = PV_PNG_MESSAGE_SIZE - 1;
  if (n) memcpy(to, from, n);
  to[n] = '\0';
}

/* libpng requires that this handler does not return. The text is copied into the state before the
   jump, because it need not outlive the frames that the jump abandons. */
static void PngErrorHandler(png_structp png, png_const_charp text) {
  pv_png_state* state = (pv_png_state*)png_get_error_ptr(png);
  if (state) pv_copy_message(state->message, text && *text ? text : "PNG error");
  png_longjmp(png, 1);
}

static void PngWarningHandler(png_structp png, png_const_charp text) {
  (void)png;
  (void)text;
}

/* ------------------------------------------------------------------ write */

static void PngWriteData(png_structp png, png_bytep data, size_t size) {
  pv_png_state* state = (pv_png_state*)png_get_io_ptr(png);
  /* The writer's callback returns 0 for success. png_error does not come back, so a failed write
     ends the whole encode at the setjmp in pv_png_encode. */
  if (state->writer->write(state->writer->context, data, size) != 0) png_error(png, "Stream write error");
}

/* Does nothing, but has to exist: given no flush function, libpng falls back on its own, which
   takes the I/O pointer for a C FILE. */
static void PngFlush(png_structp png) { (void)png; }

/* Every pass asks for all rows from the top, and libpng picks out the pixels that belong to the
   pass. An interlaced picture of 8 rows therefore asks for 7 * 8 = 56 rows, and the callback must
   be able to supply the same row again. */
static void WritePngRows(pv_png_state* state, const pv_png_write_options* options, int passes) {
  int pass, y;
  for (pass = 0; pass < passes; ++pass) {
    for (y = 0; y < (int)options->height; ++y) {
      const unsigned char* row = state->writer->row(state->writer->context, pass, y);
      if (!row) png_error(state->png, "A row to encode is missing");
      png_write_row(state->png, (png_const_bytep)row);
    }
  }
}

/* Returns 0 with an empty message, or 1 with the reason. The order is libpng's: header and
   ancillary chunks are set, png_write_info writes them, then come the rows and png_write_end.
   Output may already have reached the writer when a failure is reported. */
int pv_png_encode(const pv_png_write_options* options, const pv_png_writer* writer,
                  char message[PV_PNG_MESSAGE_SIZE]) {
  pv_png_state* state = (pv_png_state*)calloc(1, sizeof(pv_png_state));
  message[0] = '\0';
  if (!state) {
    pv_copy_message(message, "Out of memory");
    return 1;
  }
  state->writer = writer;
  state->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, state, PngErrorHandler, PngWarningHandler);
  if (!state->png) {
    pv_copy_message(message, "png_create_write_struct failed");
    free(state);
    return 1;
  }
  state->info = png_create_info_struct(state->png);
  if (!state->info) {
    png_destroy_write_struct(&state->png, NULL);
    pv_copy_message(message, "png_create_info_struct failed");
    free(state);
    return 1;
  }
  /* Errors raised from here on come back to this branch, whichever callback or libpng call they
     start in. state keeps its value across the jump because it is not assigned after setjmp; a
     local changed later would need to be volatile to be used here. */
  if (setjmp(png_jmpbuf(state->png))) {
    pv_copy_message(message, state->message[0] ? state->message : "PNG error");
    png_destroy_write_struct(&state->png, &state->info);
    free(state);
    return 1;
  }

  png_set_write_fn(state->png, state, PngWriteData, PngFlush);
  png_set_IHDR(state->png, state->info, options->width, options->height, options->bit_depth, options->color_type,
               options->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (options->color_type == PV_PNG_PALETTE) {
    png_color palette[PNG_MAX_PALETTE_LENGTH];
    int i, count = options->palette_count;
    /* Raised through png_error instead of a plain return, so that the branch above frees
       everything. */
    if (!options->palette || count < 1 || count > PNG_MAX_PALETTE_LENGTH) png_error(state->png, "Invalid palette");
    for (i = 0; i < count; ++i) {
      palette[i].red = options->palette[i].red;
      palette[i].green = options->palette[i].green;
      palette[i].blue = options->palette[i].blue;
    }
    png_set_PLTE(state->png, state->info, palette, count);
  }
  {
    /* pHYs holds 31-bit values. */
    const unsigned long limit = 0x7FFFFFFFUL;
    png_set_pHYs(state->png, state->info,
                 (png_uint_32)(options->x_pixels_per_metre > limit ? limit : options->x_pixels_per_metre),
                 (png_uint_32)(options->y_pixels_per_metre > limit ? limit : options->y_pixels_per_metre),
                 PNG_RESOLUTION_METER);
  }
  png_set_gAMA(state->png, state->info, options->gamma);
  if (options->background_kind != PV_PNG_BACKGROUND_NONE) {
    png_color_16 background;
    /* The index, grey and RGB forms are all filled in; libpng writes the one that fits the colour
       type. */
    memset(&background, 0, sizeof background);
    background.index = (png_byte)options->background_index;
    background.gray = (png_uint_16)options->background_gray;
    background.red = options->background_rgb.red;
    background.green = options->background_rgb.green;
    background.blue = options->background_rgb.blue;
    png_set_bKGD(state->png, state->info, &background);
  }
  if (options->transparency_kind == PV_PNG_TRANSPARENCY_ALPHA_TABLE) {
    if (!options->transparency_alpha || options->transparency_count < 1 ||
        options->transparency_count > PNG_MAX_PALETTE_LENGTH) {
      png_error(state->png, "Invalid transparency table");
    }
    png_set_tRNS(state->png, state->info, options->transparency_alpha, options->transparency_count, NULL);
  } else if (options->transparency_kind == PV_PNG_TRANSPARENCY_RGB) {
    png_color_16 color;
    memset(&color, 0, sizeof color);
    color.red = options->transparency_rgb.red;
    color.green = options->transparency_rgb.green;
    color.blue = options->transparency_rgb.blue;
    png_set_tRNS(state->png, state->info, NULL, 0, &color);
  }
  /* A negative level leaves libpng's default in place. */
  if (options->compression_level >= 0) png_set_compression_level(state->png, options->compression_level);
  png_write_info(state->png, state->info);
  /* Row transformations are requested after the header chunks are written and before the first
     row. This one lets the writer supply its rows in blue, green, red order. */
  if (options->bgr) png_set_bgr(state->png);
  /* For an interlaced picture libpng must be told that whole rows will be supplied; the call
     returns the number of passes, 7 for Adam7. */
  WritePngRows(state, options, options->interlaced ? png_set_interlace_handling(state->png) : 1);
  png_write_end(state->png, state->info);
  png_destroy_write_struct(&state->png, &state->info);
  free(state);
  return 0;
}

/* ------------------------------------------------------------------- read */

static void PngReadData(png_structp png, png_bytep data, size_t size) {
  pv_png_state* state = (pv_png_state*)png_get_io_ptr(png);
  /* The reader must deliver the full size asked for: a short read counts as truncation, not as a
     reason to ask again. */
  if (state->reader->read(state->reader->context, data, size) != size) png_error(png, "PNG file is truncated");
}

/* Depths below 8 go only with grey or palette pictures, and a depth not listed is refused whatever
   the colour type. */
static int pv_valid_pair(int bit_depth, int color_type) {
  switch (bit_depth) {
    case 1:
    case 2:
    case 4:
      return color_type == PV_PNG_GRAY || color_type == PV_PNG_PALETTE;
    case 8:
    case 16:
      return color_type == PV_PNG_GRAY || color_type == PV_PNG_PALETTE || color_type == PV_PNG_RGB ||
             color_type == PV_PNG_GRAY_ALPHA || color_type == PV_PNG_RGB_ALPHA;
    default:
      return 0;
  }
}

static int pv_channels_of(int color_type) {
  switch (color_type) {
    case PV_PNG_RGB: return 3;
    case PV_PNG_GRAY_ALPHA: return 2;
    case PV_PNG_RGB_ALPHA: return 4;
    default: return 1;
  }
}

/* For example, 3780 pixels per metre are 96.012 dpi and give 96, while 11811 are 299.9994 and are
   rounded up to 300. */
static int pv_dpi_of(png_uint_32 pixels_per_metre) {
  /* Nearest, halves to even; pHYs values stay far inside int. */
  const double dpi = (double)pixels_per_metre * 0.0254;
  double whole = (double)(long long)dpi;
  const double fraction = dpi - whole;
  if (fraction > 0.5 || (fraction == 0.5 && ((long long)whole % 2) != 0)) whole += 1.0;
  return whole > (double)INT_MAX ? INT_MAX : (int)whole;
}

/* The header checks and libpng's transformations; fills header. */
static void pv_prepare_read(pv_png_state* state, const pv_png_read_options* options, pv_png_header* header) {
  png_structp png = state->png;
  png_infop info = state->info;
  png_uint_32 width = 0, height = 0;
  int bit_depth = 0, color_type = 0, interlace = 0;

  png_get_IHDR(png, info, &width, &height, &bit_depth, &color_type, &interlace, NULL, NULL);
  /* The product is formed in 64 bits, since two 32-bit sides could wrap to a small number and slip
     under max_pixels. */
  if (width == 0 || height == 0 || width > options->max_width || height > options->max_height ||
      (unsigned long long)width * height > options->max_pixels) {
    png_error(png, "PNG image is too large");
  }
  if (bit_depth != 1 && bit_depth != 2 && bit_depth != 4 && bit_depth != 8 && bit_depth != 16) {
    png_error(png, "Invalid bit depth");
  }
  if (!pv_valid_pair(bit_depth, color_type)) png_error(png, "Invalid color type for bit depth");
  if (options->data_size > 0) {
    /* Compares the raw image size with the most that the file's bytes could unpack to, before the
       reader makes room for the picture. An 8-bit RGB picture of 10000 x 10000 is 300,000,000
       bytes, and divided by 1100 that is 272,727; with 64 bytes of slack, a file under 272,663
       bytes is refused. A data_size of 0 skips the test. */
    const unsigned long long bits = (unsigned long long)width * height * (unsigned)bit_depth *
                                    (unsigned)pv_channels_of(color_type);
    if (bits / 8 / PV_DEFLATE_BEST_RATIO > options->data_size + PV_FRAMING_SLACK) {
      png_error(png, "PNG file is too short for the size of its image");
    }
  }
  header->width = width;
  header->height = height;
  header->bit_depth = bit_depth;
  header->color_type = color_type;

  if (bit_depth == 16) {
    png_set_strip_16(png);
    png_set_swap(png);
  }
  if (color_type == PV_PNG_RGB || color_type == PV_PNG_RGB_ALPHA) png_set_bgr(png);

  /* An sRGB chunk takes precedence: its intent is reported and no gamma correction is requested.
     Without one, pictures of more than 2 bits per sample are corrected, and the gamma used goes
     into the header. */
  if (png_get_valid(png, info, PNG_INFO_sRGB)) {
    int intent = 0;
    png_get_sRGB(png, info, &intent);
    header->has_srgb = 1;
    header->srgb_intent = intent;
  } else if (bit_depth > 2) {
    double gamma = 0.0;
    /* A missing or zero gAMA is taken as 0.5. Multiplied by the screen gamma of 2.0 this gives 1,
       so such a picture keeps its sample values. */
    if (!png_get_gAMA(png, info, &gamma) || gamma == 0.0) gamma = 0.5;
    header->gamma_set = 1;
    header->gamma = gamma;
    png_set_gamma(png, 2.0, gamma);
  }

  /* Pictures with an alpha channel or a tRNS chunk are blended over a background here, so the
     reader gets opaque pixels. The file's own bKGD colour is used unless the options ask for
     theirs. */
  if ((color_type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_color_16p file_background = NULL;
    if (!options->use_own_background && png_get_bKGD(png, info, &file_background) && file_background) {
      /* The bKGD colour is in the file's own terms, perhaps a palette index or a grey of few bits,
         so libpng is told to expand it (the 1) and to read it at the file's gamma. The caller's
         colour below is already in screen terms and needs neither. */
      png_set_background(png, file_background, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
    } else {
      png_color_16 background;
      /* The weights 77, 151 and 28 used for the grey value add up to 256, so the shift by 8 keeps
         the range: white gives 255 * 256 >> 8 = 255. */
      memset(&background, 0, sizeof background);
      background.red = options->own_background.red;
      background.green = options->own_background.green;
      background.blue = options->own_background.blue;
      /* A grey picture takes the colour's brightness. */
      background.gray = (png_uint_16)((options->own_background.red * 77u + options->own_background.green * 151u +
                                       options->own_background.blue * 28u) >> 8);
      png_set_background(png, &background, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
    }
  }

  {
    png_uint_32 x = 0, y = 0;
    int unit = 0;
    /* Values with an unknown unit give only an aspect ratio, so the resolution stays at the zero
       the header was allocated with. */
    if (png_get_pHYs(png, info, &x, &y, &unit) && unit == PNG_RESOLUTION_METER) {
      header->x_dpi = pv_dpi_of(x);
      header->y_dpi = pv_dpi_of(y);
    }
  }

  if (interlace != PNG_INTERLACE_NONE && interlace != PNG_INTERLACE_ADAM7) png_error(png, "Interlace type not valid");
  header->interlace = interlace;
  header->passes = interlace == PNG_INTERLACE_ADAM7 ? png_set_interlace_handling(png) : 1;
  /* Makes the transformations requested above take effect in info. It must follow the last of
     them, interlace handling included, and come before the output depth, channels and row size are
     read back below; otherwise those would describe the file's rows and not the ones delivered. */
  png_read_update_info(png, info);

  if (color_type == PV_PNG_PALETTE) {
    png_colorp palette = NULL;
    int count = 0, i;
    if (!png_get_PLTE(png, info, &palette, &count) || !palette || count < 1 || count > 256) {
      png_error(png, "png_get_PLTE failed");
    }
    for (i = 0; i < count; ++i) {
      header->palette[i].red = palette[i].red;
      header->palette[i].green = palette[i].green;
      header->palette[i].blue = palette[i].blue;
    }
    header->palette_count = count;
  }
  header->output_bit_depth = png_get_bit_depth(png, info);
  header->output_channels = png_get_channels(png, info);
  header->output_row_bytes = png_get_rowbytes(png, info);
}

/* Every row of every pass, from the top, into the places the reader gives. */
static void ReadPngRows(pv_png_state* state, const pv_png_header* header) {
  int pass, y;
  for (pass = 0; pass < header->passes; ++pass) {
    for (y = 0; y < (int)header->height; ++y) {
      unsigned char* row = state->reader->row(state->reader->context, pass, y);
      if (!row) png_error(state->png, "The image could not be stored");
      /* With an interlaced picture libpng writes only the current pass's pixels into the row and
         leaves the rest alone. The reader must therefore return the same storage for a given y in
         every pass, with the earlier pixels still in it. */
      png_read_row(state->png, row, NULL);
    }
  }
}

/* Returns 0 with an empty message, or 1 with the reason. The reader sees read calls first, then
   one begin with the finished header, then row calls mixed with further reads. A failure can come
   after begin or after some rows, so the caller has to be ready to discard a partly filled image. */
int pv_png_decode(const pv_png_read_options* options, const pv_png_reader* reader,
                  char message[PV_PNG_MESSAGE_SIZE]) {
  pv_png_state* state = (pv_png_state*)calloc(1, sizeof(pv_png_state));
  pv_png_header* header = (pv_png_header*)calloc(1, sizeof(pv_png_header));
  message[0] = '\0';
  /* Either allocation may have failed; free accepts null, so both can be released without asking
     which. */
  if (!state || !header) {
    free(state);
    free(header);
    pv_copy_message(message, "Out of memory");
    return 1;
  }
  state->reader = reader;
  state->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, state, PngErrorHandler, PngWarningHandler);
  if (!state->png) {
    pv_copy_message(message, "png_create_read_struct failed");
    free(state);
    free(header);
    return 1;
  }
  state->info = png_create_info_struct(state->png);
  if (!state->info) {
    png_destroy_read_struct(&state->png, NULL, NULL);
    pv_copy_message(message, "png_create_info_struct failed");
    free(state);
    free(header);
    return 1;
  }
  /* Every later failure, including the png_error calls in the helpers and callbacks, ends here.
     state and header are not reassigned after this point, so both are still valid for the
     clean-up. */
  if (setjmp(png_jmpbuf(state->png))) {
    pv_copy_message(message, state->message[0] ? state->message : "PNG error");
    png_destroy_read_struct(&state->png, &state->info, NULL);
    free(state);
    free(header);
    return 1;
  }

  png_set_read_fn(state->png, state, PngReadData);
  /* Tells libpng that the 8 signature bytes have already been consumed, so the reader's first read
     must deliver what follows them. */
  png_set_sig_bytes(state->png, 8);
  /* The limits are set before png_read_info, so they already apply while the header and the chunks
     ahead of the image are parsed. */
  png_set_user_limits(state->png, (png_uint_32)options->max_width, (png_uint_32)options->max_height);
  png_set_chunk_cache_max(state->png, PV_CHUNK_CACHE_MAX);
  png_set_chunk_malloc_max(state->png, PV_CHUNK_MALLOC_MAX);
  png_read_info(state->png, state->info);
  pv_prepare_read(state, options, header);
  /* The header is complete at this point, and the row storage has to be ready when begin returns
     0. The header is freed before this function returns, so the reader must copy whatever it wants
     to keep. */
  if (reader->begin(reader->context, header) != 0) png_error(state->png, "No room for the image");
  ReadPngRows(state, header);
  /* Decoding is finished with the last row; chunks after the image data are not read. */
  png_destroy_read_struct(&state->png, &state->info, NULL);
  free(state);
  free(header);
  return 0;
}
