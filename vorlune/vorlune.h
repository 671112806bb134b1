/* Vorlune's worlds in any program: a small C API (C99).
 *
 * A signed 32-bit seed names a world: a 96 x 64 grid of six terrain
 * classes (0 sea, 1 plain, 2 forest, 3 mountain, 4 ice, 5 desert) and its
 * two fields, height and aridity, the same on every machine. x is the
 * column (0 ... 95, from the west), y the row (0 ... 63, from the north).
 *
 * Every function returns a status: VORLUNE_OK, or a code whose message
 * vorlune_last_error() gives (in English, for the calling thread). No C++
 * exception crosses this boundary. Every function may be called from
 * several threads at once: none keeps state between calls but the calling
 * thread's last error, and a census handle, which is read-only once
 * opened and may be shared.
 *
 * docs/library.md describes the API with complete examples. */
#ifndef VORLUNE_VORLUNE_H
#define VORLUNE_VORLUNE_H

#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
#define VORLUNE_API __attribute__((visibility("default")))
#else
#define VORLUNE_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define VORLUNE_WIDTH 96
#define VORLUNE_HEIGHT 64
#define VORLUNE_CELLS (VORLUNE_WIDTH * VORLUNE_HEIGHT) /* 6144 */
#define VORLUNE_CLASSES 6
#define VORLUNE_MEASURES 10       /* the six classes, then the four below */
#define VORLUNE_PICTURE_WIDTH 576 /* a cell 6 x 6 pixels */
#define VORLUNE_PICTURE_HEIGHT 384

typedef enum vorlune_status {
  VORLUNE_OK = 0,
  VORLUNE_BAD_ARGUMENT =
      1, /* a null pointer, a size too small, a value out of range */
  VORLUNE_BAD_SEED = 2,     /* a seed text that is no seed */
  VORLUNE_BAD_REQUEST = 3,  /* a search or export request that is wrong */
  VORLUNE_CANNOT_READ = 4,  /* a census or sketch file */
  VORLUNE_CANNOT_WRITE = 5, /* an exported file */
  VORLUNE_STOPPED = 6,      /* a search stopped by its stop flag or callback */
  VORLUNE_NO_MEMORY = 7,
  VORLUNE_FAILED = 8 /* anything else */
} vorlune_status;

/* The library's version, "1.0.0", and its parts. */
VORLUNE_API const char* vorlune_version(void);
VORLUNE_API int vorlune_version_major(void);
VORLUNE_API int vorlune_version_minor(void);

/* The message of this thread's last call that failed ("" before any). */
VORLUNE_API const char* vorlune_last_error(void);

/* The order a grid is written in: by columns, index x * 64 + y (the
 * generator's own), or by rows, index y * 96 + x (as a picture reads). */
typedef enum vorlune_order {
  VORLUNE_BY_COLUMNS = 0,
  VORLUNE_BY_ROWS = 1
} vorlune_order;

/* A seed as the Atlas's and the page's boxes read it: "12", "-12", "+12",
 * "$1F", "0x1F", blanks and tabs around it allowed. */
VORLUNE_API vorlune_status vorlune_parse_seed(const char* text, int32_t* seed);

/* The world's classes into `classes`, VORLUNE_CELLS bytes. */
VORLUNE_API vorlune_status vorlune_world(int32_t seed, vorlune_order order,
                                         uint8_t* classes);

/* Its height and aridity fields, VORLUNE_CELLS values each (either may be
 * null), exactly as the generator sums them. */
VORLUNE_API vorlune_status vorlune_fields(int32_t seed, vorlune_order order,
                                          int32_t* height, int32_t* aridity);

/* A world's measures, as `vorlune-cli stats --shape` prints them. */
typedef struct vorlune_stats {
  int32_t seed;
  int32_t counts[VORLUNE_CLASSES]; /* cells of each class */
  uint32_t checksum;               /* CRC-32 of the classes by columns */
  int32_t islands, largest_land, lakes, coast;
  int32_t distance; /* in a search's rows: to its sketch, or -1 */
} vorlune_stats;
VORLUNE_API vorlune_status vorlune_stats_of(int32_t seed, vorlune_stats* stats);

/* The map's picture as `vorlune-cli render` draws it: RGB, rows from the
 * top, 576 * scale by 384 * scale pixels (scale 1 ... 16), with or
 * without the black grid. `size` is the buffer's size in bytes. */
VORLUNE_API vorlune_status vorlune_picture(int32_t seed, int scale, int grid,
                                           uint8_t* rgb, size_t size);

/* A search, asked in the texts of `vorlune-cli find`'s options (null or
 * "": not given) and checked as the tool checks them. */
typedef struct vorlune_request {
  const char* range;      /* "A..B" or one seed; null: all 2^32 */
  const char* const* min; /* "desert=150", "plain@0..47,0..63=500" ... */
  size_t min_count;
  const char* const* max;
  size_t max_count;
  const char* like;             /* a seed to be like */
  const char* shape_of;         /* a sketch picture's path */
  const char *within, *nearest; /* with like or shape_of */
  const char* limit;            /* the first K matches */
  const char *top, *by;         /* the K with the most (by "-NAME": least) */
  const char* threads;          /* null: every processor */
  int shape;                    /* the shape measures in every row */
} vorlune_request;

/* Called with each row, in the tool's order, on the calling thread;
 * nonzero stops the search. */
typedef int (*vorlune_row_fn)(const vorlune_stats* row, void* user);
/* Called after each block of seeds and while waiting: seeds searched, of
 * how many, rows so far. Nonzero stops the search. May be null. */
typedef int (*vorlune_progress_fn)(int64_t searched, int64_t total,
                                   int64_t found, void* user);

/* Runs the search on its threads: VORLUNE_OK when it ran to its end,
 * VORLUNE_STOPPED when `*stop` became nonzero (another thread may set it)
 * or a callback said stop. */
VORLUNE_API vorlune_status vorlune_search(const vorlune_request* request,
                                          vorlune_row_fn on_row,
                                          vorlune_progress_fn on_progress,
                                          void* user, const volatile int* stop);

/* A census file (made by `vorlune-cli census`), for rarity. The handle owns
 * the census; it is read-only once open, safe to share between threads. */
typedef struct vorlune_census vorlune_census;
/* path null: the census installed with Vorlune. */
VORLUNE_API vorlune_status vorlune_census_open(const char* path,
                                               vorlune_census** census);
VORLUNE_API void vorlune_census_close(vorlune_census* census);
/* For each measure (the six classes, islands, largest_land, lakes, coast),
 * the shares of the census's worlds whose value is at least, and at most,
 * this world's. */
typedef struct vorlune_rarity {
  double at_least, at_most;
} vorlune_rarity;
VORLUNE_API vorlune_status
vorlune_rarity_of(const vorlune_census* census, int32_t seed,
                  vorlune_rarity rarity[VORLUNE_MEASURES]);

/* The options of `vorlune-cli export`; vorlune_export_defaults() gives
 * its defaults. */
typedef struct vorlune_export_options {
  int scale;         /* heights, aridity, svg: 1 ... 16 */
  int stretch;       /* heights, aridity */
  int grid;          /* svg, tmx, tmj */
  int legend, title; /* svg */
  int relief;        /* glb: 1 ... 64 */
  int colour_blind;  /* svg, tmx, tmj, glb */
} vorlune_export_options;
VORLUNE_API vorlune_export_options vorlune_export_defaults(void);

/* The world as `vorlune-cli export --format FORMAT` writes it ("heights",
 * "aridity", "svg", "json", "csv", "npz", "tmx", "tmj", "glb"; options
 * null: the defaults), into `buffer` of `size` bytes: `*written` is the
 * file's size; when it is larger than `size`, nothing is written and the
 * status is VORLUNE_BAD_ARGUMENT (ask again with a buffer that large). A
 * Tiled map refers to its tileset picture, which vorlune_export_file
 * writes beside it. */
VORLUNE_API vorlune_status vorlune_export(int32_t seed, const char* format,
                                          const vorlune_export_options* options,
                                          uint8_t* buffer, size_t size,
                                          size_t* written);
/* The same into a file, whole or not at all (and a Tiled map's tileset
 * beside it). */
VORLUNE_API vorlune_status
vorlune_export_file(int32_t seed, const char* format,
                    const vorlune_export_options* options, const char* path);

#ifdef __cplusplus
}
#endif

#endif /* VORLUNE_VORLUNE_H */
