/*
 * JPEG decoding and encoding through libjpeg. Fatal libjpeg errors jump
 * back to the entry point of this file (setjmp/longjmp, C frames only); the
 * entry point cleans up and returns the message. Warnings are silent, except
 * a premature end of the data, which fails the decode, as does an
 * arithmetic-coded scan whose data end long before its rows do.
 */

#include "platform/picture/jpeg_codec.h"
#include "platform/picture/jpeg_work_memory.h"

#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <jerror.h>
#include <jpeglib.h>

typedef struct pv_error_mgr {
  struct jpeg_error_mgr pub;
  jmp_buf jump;
  char message[PV_JPEG_MESSAGE_SIZE];
  int max_scans;
} pv_error_mgr;

static void pv_copy_message(char* to, const char* from) {
  size_t n = strlen(from);
  if (n >= PV_JPEG_MESSAGE_SIZE) n = PV_JPEG_MESSAGE_SIZE - 1;
  memcpy(to, from, n);
  to[n] = '\0';
}

static void pv_fail(j_common_ptr cinfo, const char* text) {
  pv_error_mgr* err = (pv_error_mgr*)cinfo->err;
  pv_copy_message(err->message, text);
  longjmp(err->jump, 1);
}

static void pv_error_exit(j_common_ptr cinfo) {
  pv_error_mgr* err = (pv_error_mgr*)cinfo->err;
  char text[JMSG_LENGTH_MAX];
  char line[PV_JPEG_MESSAGE_SIZE];
  (*cinfo->err->format_message)(cinfo, text);
  snprintf(line, sizeof line, "JPEG error #%d: %s", err->pub.msg_code, text);
  pv_fail(cinfo, line);
}

static void pv_emit_message(j_common_ptr cinfo, int msg_level) {
  /* A picture cut short would show made-up grey rows: refuse it. A file
   * cut short and then closed with an end marker is the same picture cut
   * short (libjpeg meets the marker inside the scan data), so it fails with
   * the same message. */
  if (msg_level < 0 && cinfo->err->msg_code == JWRN_HIT_MARKER) cinfo->err->msg_code = JWRN_JPEG_EOF;
  if (msg_level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) pv_error_exit(cinfo);
  if (msg_level < 0) cinfo->err->num_warnings++;
}

static void pv_output_message(j_common_ptr cinfo) { (void)cinfo; }

static void pv_init_error(pv_error_mgr* err, j_common_ptr cinfo) {
  cinfo->err = jpeg_std_error(&err->pub);
  err->pub.error_exit = pv_error_exit;
  err->pub.emit_message = pv_emit_message;
  err->pub.output_message = pv_output_message;
  err->message[0] = '\0';
}

/* ------------------------------------------------------------------ decode */

/* Bytes taken from a reader as libjpeg asks for them. */
enum { PV_JPEG_READ_CHUNK = 64 * 1024 };

typedef struct pv_reader_source {
  struct jpeg_source_mgr pub;
  const pv_jpeg_reader* reader;
  unsigned long long taken; /* bytes read from the reader so far */
  JOCTET buffer[PV_JPEG_READ_CHUNK];
} pv_reader_source;

typedef struct pv_decoder {
  struct jpeg_decompress_struct cinfo; /* first: the callbacks find the decoder by it */
  pv_error_mgr err;
  struct jpeg_progress_mgr progress;
  pv_reader_source source;
  /* While the arithmetic decoder takes zeros in place of the data after an
   * end marker: the source's own state, kept aside, and the zeros given. */
  int zeros;
  const JOCTET* kept_next;
  size_t kept_bytes;
  boolean (*kept_fill)(j_decompress_ptr);
  unsigned long long zeros_given;
} pv_decoder;

/* The arithmetic decoder meets the end marker without a warning and goes on
 * as if zero bytes followed, which its encoder relies on: it leaves out the
 * zero bytes at the end of a scan. They are few even where a scan ends in a
 * large flat or block-periodic area, as the coder's estimates settle within
 * a few dozen bytes; a scan cut short and closed needs many more, to make
 * its lost rows up from estimates made for detail. So once the marker is met
 * with rows of the scan left, the zeros are handed to the decoder from
 * here, and a scan that needs more than this many fails as a file cut short
 * does. (A cut in a scan of little data, a late refinement, may pass: what
 * it makes up is no more than that scan's share.) */
enum { PV_ARITH_TRAILING_ZEROS = 64 };
static const JOCTET pv_zero_block[PV_ARITH_TRAILING_ZEROS];

/* The zeros come in one block: needing more fails. */
static boolean pv_zero_fill(j_decompress_ptr cinfo) {
  pv_decoder* d = (pv_decoder*)cinfo;
  if (d->zeros_given) {
    cinfo->err->msg_code = JWRN_JPEG_EOF;
    pv_error_exit((j_common_ptr)cinfo);
  }
  d->zeros_given = sizeof pv_zero_block;
  cinfo->src->next_input_byte = pv_zero_block;
  cinfo->src->bytes_in_buffer = sizeof pv_zero_block;
  return TRUE;
}

/* Called between rows of the input, and once all rows are read. */
static void pv_watch_scan_end(pv_decoder* d) {
  j_decompress_ptr cinfo = &d->cinfo;
  if (!cinfo->arith_code) return;
  if (!d->zeros && cinfo->unread_marker == JPEG_EOI && cinfo->input_iMCU_row < cinfo->total_iMCU_rows) {
    /* The marker was met inside a scan whose rows go on: the decoder now
     * reads zeros from the source instead. */
    d->zeros = 1;
    d->kept_next = cinfo->src->next_input_byte;
    d->kept_bytes = cinfo->src->bytes_in_buffer;
    d->kept_fill = cinfo->src->fill_input_buffer;
    d->zeros_given = 0;
    cinfo->src->next_input_byte = pv_zero_block;
    cinfo->src->bytes_in_buffer = 0;
    cinfo->src->fill_input_buffer = pv_zero_fill;
    cinfo->unread_marker = 0;
  } else if (d->zeros && cinfo->input_iMCU_row >= cinfo->total_iMCU_rows) {
    /* The scan is whole: the marker is read next, as it stood. */
    d->zeros = 0;
    cinfo->src->next_input_byte = d->kept_next;
    cinfo->src->bytes_in_buffer = d->kept_bytes;
    cinfo->src->fill_input_buffer = d->kept_fill;
    cinfo->unread_marker = JPEG_EOI;
  }
}

static void pv_progress(j_common_ptr cinfo) {
  pv_error_mgr* err = (pv_error_mgr*)cinfo->err;
  if (cinfo->is_decompressor) {
    j_decompress_ptr d = (j_decompress_ptr)cinfo;
    /* Files with endless tiny scans would take unbounded time. */
    if (err->max_scans > 0 && d->input_scan_number > err->max_scans) {
      pv_fail(cinfo, "JPEG error: too many scans in a progressive file");
    }
    pv_watch_scan_end((pv_decoder*)cinfo);
  }
}

static void pv_source_init(j_decompress_ptr cinfo) { (void)cinfo; }
static void pv_source_term(j_decompress_ptr cinfo) { (void)cinfo; }

static boolean pv_source_fill(j_decompress_ptr cinfo) {
  pv_reader_source* src = (pv_reader_source*)cinfo->src;
  size_t n = src->reader->read(src->reader->context, src->buffer, sizeof src->buffer);
  if (n == (size_t)-1) pv_fail((j_common_ptr)cinfo, "JPEG error: the file could not be read");
  if (n == 0) {
    /* As libjpeg's own sources do: warn (which fails the decode here),
     * else end the data with an end marker. */
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->buffer[0] = (JOCTET)0xFF;
    src->buffer[1] = (JOCTET)JPEG_EOI;
    n = 2;
  } else {
    src->taken += n;
  }
  src->pub.next_input_byte = src->buffer;
  src->pub.bytes_in_buffer = n;
  return TRUE;
}

static void pv_source_skip(j_decompress_ptr cinfo, long num_bytes) {
  struct jpeg_source_mgr* src = cinfo->src;
  if (num_bytes <= 0) return;
  while (num_bytes > (long)src->bytes_in_buffer) {
    num_bytes -= (long)src->bytes_in_buffer;
    (void)(*src->fill_input_buffer)(cinfo);
  }
  src->next_input_byte += num_bytes;
  src->bytes_in_buffer -= (size_t)num_bytes;
}

static int pv_decode(const unsigned char* data, size_t size, const pv_jpeg_reader* reader,
                     unsigned long long file_size, const pv_jpeg_limits* limits, const pv_jpeg_sink* sink,
                     unsigned long long* used, char message[PV_JPEG_MESSAGE_SIZE]);

int pv_jpeg_decode(const unsigned char* data, size_t size, const pv_jpeg_limits* limits, const pv_jpeg_sink* sink,
                   char message[PV_JPEG_MESSAGE_SIZE]) {
  return pv_decode(data, size, NULL, size, limits, sink, NULL, message);
}

int pv_jpeg_decode_from(const pv_jpeg_reader* reader, unsigned long long size, const pv_jpeg_limits* limits,
                        const pv_jpeg_sink* sink, unsigned long long* used, char message[PV_JPEG_MESSAGE_SIZE]) {
  return pv_decode(NULL, 0, reader, size, limits, sink, used, message);
}

static int pv_dpi(const struct jpeg_decompress_struct* cinfo, unsigned int density) {
  if (density == 0) return 0;
  if (cinfo->density_unit == 1) return (int)density;
  if (cinfo->density_unit == 2) return (int)((density * 254u + 50u) / 100u);
  return 0;
}

static int pv_decode(const unsigned char* data, size_t size, const pv_jpeg_reader* reader,
                     unsigned long long file_size, const pv_jpeg_limits* limits, const pv_jpeg_sink* sink,
                     unsigned long long* used, char message[PV_JPEG_MESSAGE_SIZE]) {
  pv_decoder* d = (pv_decoder*)calloc(1, sizeof(pv_decoder));
  message[0] = '\0';
  if (!d) {
    pv_copy_message(message, "JPEG error: out of memory");
    return 1;
  }
  pv_init_error(&d->err, (j_common_ptr)&d->cinfo);
  d->err.max_scans = limits->max_scans;
  if (setjmp(d->err.jump)) {
    pv_copy_message(message, d->err.message[0] ? d->err.message : "JPEG error");
    jpeg_destroy_decompress(&d->cinfo);
    free(d);
    return 1;
  }
  jpeg_create_decompress(&d->cinfo);
  if (limits->max_memory > 0) d->cinfo.mem->max_memory_to_use = limits->max_memory;
  d->progress.progress_monitor = pv_progress;
  d->cinfo.progress = &d->progress;
  if (file_size == 0 || (!reader && !data)) pv_fail((j_common_ptr)&d->cinfo, "JPEG error: the file is empty");
  if (reader) {
    d->source.reader = reader;
    d->source.pub.init_source = pv_source_init;
    d->source.pub.fill_input_buffer = pv_source_fill;
    d->source.pub.skip_input_data = pv_source_skip;
    d->source.pub.resync_to_restart = jpeg_resync_to_restart;
    d->source.pub.term_source = pv_source_term;
    d->cinfo.src = &d->source.pub;
  } else {
    jpeg_mem_src(&d->cinfo, data, (unsigned long)size);
  }
  jpeg_read_header(&d->cinfo, TRUE);

  {
    const long w = (long)d->cinfo.image_width;
    const long h = (long)d->cinfo.image_height;
    if (w <= 0 || h <= 0) pv_fail((j_common_ptr)&d->cinfo, "JPEG error: the picture has no pixels");
    if (w > limits->max_width || h > limits->max_height || (long long)w * (long long)h > limits->max_pixels) {
      pv_fail((j_common_ptr)&d->cinfo, "JPEG error: the picture is too large");
    }
    /* Every 8 x 8 block of every component costs at least one bit of
     * entropy-coded data, so a real picture never has more than 512 pixels
     * per byte of file. A tiny file that claims a huge picture is refused
     * before anything is allocated for it. */
    if (limits->max_pixels_per_byte > 0 &&
        (long long)w * (long long)h > (long long)file_size * (long long)limits->max_pixels_per_byte) {
      pv_fail((j_common_ptr)&d->cinfo, "JPEG error: the file is too short for the size of its picture");
    }
  }
  if (d->cinfo.jpeg_color_space == JCS_CMYK || d->cinfo.jpeg_color_space == JCS_YCCK) {
    d->cinfo.out_color_space = JCS_CMYK;
  } else {
    d->cinfo.out_color_space = JCS_RGB;
  }
  jpeg_start_decompress(&d->cinfo);
  if (sink->begin(sink->context, (int)d->cinfo.output_width, (int)d->cinfo.output_height,
                  pv_dpi(&d->cinfo, d->cinfo.X_density), pv_dpi(&d->cinfo, d->cinfo.Y_density))) {
    pv_fail((j_common_ptr)&d->cinfo, "JPEG error: no room for the picture");
  }
  {
    const int width = (int)d->cinfo.output_width;
    const int components = d->cinfo.output_components;
    JSAMPARRAY buffer = (*d->cinfo.mem->alloc_sarray)((j_common_ptr)&d->cinfo, JPOOL_IMAGE,
                                                       (JDIMENSION)(width * components), 1);
    /* Room for the converted row of a CMYK picture. */
    JSAMPARRAY rgb = components == 3 ? buffer
                                     : (*d->cinfo.mem->alloc_sarray)((j_common_ptr)&d->cinfo, JPOOL_IMAGE,
                                                                     (JDIMENSION)(width * 3), 1);
    while (d->cinfo.output_scanline < d->cinfo.output_height) {
      const int y = (int)d->cinfo.output_scanline;
      if (jpeg_read_scanlines(&d->cinfo, buffer, 1) != 1) {
        pv_fail((j_common_ptr)&d->cinfo, "JPEG error: a row could not be read");
      }
      if (components == 4) {
        /* Adobe's CMYK is stored inverted: each channel already is
         * 255 - ink, so the colour is channel * K / 255. */
        const JSAMPLE* s = buffer[0];
        JSAMPLE* t = rgb[0];
        for (int x = 0; x < width; ++x, s += 4, t += 3) {
          const unsigned k = s[3];
          t[0] = (JSAMPLE)((s[0] * k + 127u) / 255u);
          t[1] = (JSAMPLE)((s[1] * k + 127u) / 255u);
          t[2] = (JSAMPLE)((s[2] * k + 127u) / 255u);
        }
      } else if (components != 3) {
        pv_fail((j_common_ptr)&d->cinfo, "JPEG error: unsupported colour layout");
      }
      if (sink->row(sink->context, y, rgb[0], width)) {
        pv_fail((j_common_ptr)&d->cinfo, "JPEG error: the picture could not be stored");
      }
    }
  }
  pv_watch_scan_end(d);
  jpeg_finish_decompress(&d->cinfo);
  /* Up to the end marker: what libjpeg took and did not leave unread. */
  if (used) *used = reader ? d->source.taken - d->source.pub.bytes_in_buffer : size;
  jpeg_destroy_decompress(&d->cinfo);
  free(d);
  return 0;
}

/* ------------------------------------------------------------------ encode */

typedef struct pv_memory_dest {
  struct jpeg_destination_mgr pub;
  unsigned char* buffer;
  size_t capacity;
} pv_memory_dest;

enum { PV_DEST_CHUNK = 16384 };

static void pv_dest_init(j_compress_ptr cinfo) {
  pv_memory_dest* dest = (pv_memory_dest*)cinfo->dest;
  dest->buffer = (unsigned char*)malloc(PV_DEST_CHUNK);
  if (!dest->buffer) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 10);
  dest->capacity = PV_DEST_CHUNK;
  dest->pub.next_output_byte = dest->buffer;
  dest->pub.free_in_buffer = dest->capacity;
}

static boolean pv_dest_empty(j_compress_ptr cinfo) {
  pv_memory_dest* dest = (pv_memory_dest*)cinfo->dest;
  const size_t used = dest->capacity;
  unsigned char* grown;
  if (dest->capacity > ((size_t)1 << 30)) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 11);
  grown = (unsigned char*)realloc(dest->buffer, dest->capacity * 2);
  if (!grown) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 12);
  dest->buffer = grown;
  dest->capacity *= 2;
  dest->pub.next_output_byte = dest->buffer + used;
  dest->pub.free_in_buffer = dest->capacity - used;
  return TRUE;
}

static void pv_dest_term(j_compress_ptr cinfo) { (void)cinfo; }

typedef struct pv_encoder {
  struct jpeg_compress_struct cinfo;
  pv_error_mgr err;
  pv_memory_dest dest;
  void* manager;      /* storage of the work memory's manager, null: libjpeg's own */
} pv_encoder;

/* Destroys the compressor; its work memory goes back to the pool. */
static void pv_encoder_free(pv_encoder* e) {
  jpeg_destroy_compress(&e->cinfo);
  free(e->manager);
  free(e->dest.buffer);
  free(e);
}

int pv_jpeg_encode(int width, int height, const pv_jpeg_encode_options* options, const pv_jpeg_source* source,
                   unsigned char** out, unsigned long* out_size, char message[PV_JPEG_MESSAGE_SIZE]) {
  pv_encoder* e;
  *out = NULL;
  *out_size = 0;
  message[0] = '\0';
  if (width <= 0 || height <= 0 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION) {
    pv_copy_message(message, "JPEG error: the picture has no pixels or is too large");
    return 1;
  }
  e = (pv_encoder*)calloc(1, sizeof(pv_encoder));
  if (!e) {
    pv_copy_message(message, "JPEG error: out of memory");
    return 1;
  }
  pv_init_error(&e->err, (j_common_ptr)&e->cinfo);
  if (setjmp(e->err.jump)) {
    pv_copy_message(message, e->err.message[0] ? e->err.message : "JPEG error");
    pv_encoder_free(e);
    return 1;
  }
  jpeg_create_compress(&e->cinfo);
  /* The picture's work memory comes from the process's buffer pool. */
  e->manager = malloc(pv_jpeg_work_manager_size());
  if (e->manager) pv_jpeg_work_install(e->manager, &e->cinfo);
  e->dest.pub.init_destination = pv_dest_init;
  e->dest.pub.empty_output_buffer = pv_dest_empty;
  e->dest.pub.term_destination = pv_dest_term;
  e->cinfo.dest = &e->dest.pub;

  e->cinfo.image_width = (JDIMENSION)width;
  e->cinfo.image_height = (JDIMENSION)height;
  e->cinfo.input_components = 3;
  e->cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&e->cinfo);
  if (options->grayscale) jpeg_set_colorspace(&e->cinfo, JCS_GRAYSCALE);
  {
    int quality = options->quality;
    if (quality < 1) quality = 1;
    if (quality > 100) quality = 100;
    jpeg_set_quality(&e->cinfo, quality, TRUE);
  }
  if (options->progressive) jpeg_simple_progression(&e->cinfo);
  if (options->dpi_x > 0 && options->dpi_y > 0 && options->dpi_x <= 65535 && options->dpi_y <= 65535) {
    e->cinfo.density_unit = 1;
    e->cinfo.X_density = (UINT16)options->dpi_x;
    e->cinfo.Y_density = (UINT16)options->dpi_y;
  }
  jpeg_start_compress(&e->cinfo, TRUE);
  while (e->cinfo.next_scanline < e->cinfo.image_height) {
    JSAMPROW row[1];
    const unsigned char* rgb = source->row(source->context, (int)e->cinfo.next_scanline);
    if (!rgb) pv_fail((j_common_ptr)&e->cinfo, "JPEG error: a row to encode is missing");
    row[0] = (JSAMPROW)rgb;
    jpeg_write_scanlines(&e->cinfo, row, 1);
  }
  jpeg_finish_compress(&e->cinfo);
  *out = e->dest.buffer;
  *out_size = (unsigned long)(e->dest.capacity - e->dest.pub.free_in_buffer);
  e->dest.buffer = NULL;
  pv_encoder_free(e);
  return 0;
}

void pv_jpeg_free(unsigned char* buffer) { free(buffer); }
