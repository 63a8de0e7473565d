/* A preload shim that logs the timing of an unmodified SDL 1.2 program's flips, sleeps and music calls to the file named by FRAMETRACE_LOG. */
/*
 * LD_PRELOAD=frametrace.so FRAMETRACE_LOG=trace.txt ./orbiduo
 *
 * One line per call, times in nanoseconds on CLOCK_MONOTONIC:
 *   F <enter> <leave> <process cpu>   SDL_Flip, or the game's own scaling from its
 *                                     SDL_GetWindowSurface to its
 *                                     SDL_UpdateWindowSurfaceRects (cpu: all
 *                                     threads, at leave)
 *   R <realtime us>                   once, when the first flip returns
 *   D <ms> <enter> <leave>            SDL_Delay from the flipping thread
 *   P <t> / H <t>                     Mix_PlayMusic / Mix_HaltMusic
 *   L <t>                             the shim loaded: every library is linked in
 *   S <call> <enter> <leave>          the start-up calls, up to the first flip
 * Without FRAMETRACE_LOG the shim only passes the calls on.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef struct SDL_Surface SDL_Surface;
typedef struct _Mix_Music Mix_Music;
typedef struct SDL_RWops SDL_RWops;

static FILE* trace;
static pthread_t flipper;
static int flipped;

static long long ns_of(clockid_t clock)
{
    struct timespec t;
    clock_gettime(clock, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

__attribute__((constructor)) static void open_trace(void)
{
    const char* name = getenv("FRAMETRACE_LOG");
    if (name == NULL || *name == '\0')
        return;
    trace = fopen(name, "w");
    if (trace == NULL)
        return;
    setvbuf(trace, NULL, _IOLBF, 0); /* a line per call, readable while the program runs */
    fprintf(trace, "L %lld\n", ns_of(CLOCK_MONOTONIC));
}

static void* next(const char* name)
{
    void* f = dlsym(RTLD_NEXT, name);
    if (f == NULL) {
        fprintf(stderr, "frametrace: no %s to pass on to\n", name);
        abort();
    }
    return f;
}

static void log_flip(long long enter, long long leave)
{
    if (trace == NULL)
        return;
    if (!flipped) {
        flipped = 1;
        flipper = pthread_self();
        fprintf(trace, "R %lld\n", ns_of(CLOCK_REALTIME) / 1000);
    }
    fprintf(trace, "F %lld %lld %lld\n", enter, leave, ns_of(CLOCK_PROCESS_CPUTIME_ID));
}

int SDL_Flip(SDL_Surface* screen)
{
    static int (*real)(SDL_Surface*);
    if (real == NULL)
        real = (int (*)(SDL_Surface*))next("SDL_Flip");
    const long long enter = ns_of(CLOCK_MONOTONIC);
    const int result = real(screen);
    log_flip(enter, ns_of(CLOCK_MONOTONIC));
    return result;
}

/* Where the game scales the picture itself it calls SDL 2, which sdl12-compat
   loaded out of the program's sight; the game looks these two names up among
   the program's own first, so that they come here. */
static void* sdl2(const char* name)
{
    static void* library;
    if (library == NULL)
        library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    void* f = library != NULL ? dlsym(library, name) : NULL;
    if (f == NULL) {
        fprintf(stderr, "frametrace: no SDL 2 %s to pass on to\n", name);
        abort();
    }
    return f;
}

static long long scaling_since;

void* SDL_GetWindowSurface(void* window)
{
    static void* (*real)(void*);
    if (real == NULL)
        real = (void* (*)(void*))sdl2("SDL_GetWindowSurface");
    scaling_since = ns_of(CLOCK_MONOTONIC);
    return real(window);
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count)
{
    static int (*real)(void*, const void*, int);
    if (real == NULL)
        real = (int (*)(void*, const void*, int))sdl2("SDL_UpdateWindowSurfaceRects");
    const int result = real(window, rects, count);
    log_flip(scaling_since, ns_of(CLOCK_MONOTONIC));
    return result;
}

void SDL_Delay(uint32_t ms)
{
    static void (*real)(uint32_t);
    if (real == NULL)
        real = (void (*)(uint32_t))next("SDL_Delay");
    const long long enter = ns_of(CLOCK_MONOTONIC);
    real(ms);
    if (trace != NULL && flipped && pthread_equal(pthread_self(), flipper))
        fprintf(trace, "D %u %lld %lld\n", ms, enter, ns_of(CLOCK_MONOTONIC));
}

int Mix_PlayMusic(Mix_Music* music, int loops)
{
    static int (*real)(Mix_Music*, int);
    if (real == NULL)
        real = (int (*)(Mix_Music*, int))next("Mix_PlayMusic");
    if (trace != NULL)
        fprintf(trace, "P %lld\n", ns_of(CLOCK_MONOTONIC));
    return real(music, loops);
}

int Mix_HaltMusic(void)
{
    static int (*real)(void);
    if (real == NULL)
        real = (int (*)(void))next("Mix_HaltMusic");
    if (trace != NULL)
        fprintf(trace, "H %lld\n", ns_of(CLOCK_MONOTONIC));
    return real();
}

/* The start-up calls, timed until the first picture is up. */
#define START_UP_CALL(ret, name, params, args)                                        \
    ret name params                                                                   \
    {                                                                                 \
        static ret(*real) params;                                                     \
        if (real == NULL)                                                             \
            real = (ret(*) params)next(#name);                                        \
        const long long enter = ns_of(CLOCK_MONOTONIC);                               \
        ret result = real args;                                                       \
        if (trace != NULL && !flipped)                                                \
            fprintf(trace, "S %s %lld %lld\n", #name, enter, ns_of(CLOCK_MONOTONIC)); \
        return result;                                                                \
    }

typedef struct _TTF_Font TTF_Font;
START_UP_CALL(int, SDL_Init, (uint32_t flags), (flags))
START_UP_CALL(int, Mix_OpenAudio, (int rate, uint16_t format, int channels, int chunk),
              (rate, format, channels, chunk))
START_UP_CALL(int, TTF_Init, (void), ())
START_UP_CALL(SDL_Surface*, SDL_SetVideoMode, (int w, int h, int bpp, uint32_t flags), (w, h, bpp, flags))
START_UP_CALL(Mix_Music*, Mix_LoadMUSType_RW, (SDL_RWops * file, int type, int freesrc), (file, type, freesrc))
START_UP_CALL(SDL_Surface*, IMG_LoadBMP_RW, (SDL_RWops * file), (file))
START_UP_CALL(SDL_Surface*, IMG_LoadJPG_RW, (SDL_RWops * file), (file))
START_UP_CALL(TTF_Font*, TTF_OpenFontRW, (SDL_RWops * file, int freesrc, int points), (file, freesrc, points))
