/* Time from a key pressed through XTest to the first change of the window's pixels that
 * the key made: the text drawn at and right of the caret.
 *
 * Usage: key_to_screen WINDOW-ID RUNS [KEYSYM]
 * Prints one line per key (milliseconds) and the median. The window must have the
 * keyboard focus. A blinking caret changes one or two columns of pixels; the status bar
 * (the window's lowest 40 pixels) shows a clock: neither counts as the key's change. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* Columns where the two pictures differ, above the status bar (32 bits a pixel). */
static int changed_columns(XImage *a, XImage *b, int width, int height) {
    static unsigned char seen[1 << 14];
    int columns = 0;
    memset(seen, 0, sizeof seen);
    for (int y = 0; y < height; ++y) {
        const unsigned *ra = (const unsigned *)(a->data + (long)y * a->bytes_per_line);
        const unsigned *rb = (const unsigned *)(b->data + (long)y * b->bytes_per_line);
        if (memcmp(ra, rb, (size_t)width * 4) == 0) continue;
        for (int x = 0; x < width && x < (int)sizeof seen; ++x)
            if (ra[x] != rb[x] && !seen[x]) {
                seen[x] = 1;
                ++columns;
            }
    }
    return columns;
}

static int compare_doubles(const void *a, const void *b) {
    double x = *(const double *)a, y = *(const double *)b;
    return (x > y) - (x < y);
}

int main(int argc, char **argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s WINDOW-ID RUNS [KEYSYM]\n", argv[0]);
        return 2;
    }
    Display *d = XOpenDisplay(NULL);
    if (!d) return 1;
    Window w = (Window)strtoul(argv[1], NULL, 0);
    int runs = atoi(argv[2]);
    KeyCode key = XKeysymToKeycode(d, XStringToKeysym(argc > 3 ? argv[3] : "a"));
    XWindowAttributes at;
    XGetWindowAttributes(d, w, &at);
    int width = at.width, height = at.height - 40;
    double *times = calloc(runs, sizeof *times);
    for (int i = 0; i < runs; ++i) {
        usleep(400 * 1000);  /* the editor settles after the key before */
        /* After a pause the first reads of the window took 20-30 ms each here, for every
         * editor alike, and the first key timed looked 30-40 ms slower than the next: the
         * reads are warmed up before the key, and the last one is the picture. */
        XImage *before = NULL;
        for (int warm = 0; warm < 3; ++warm) {
            if (before) XDestroyImage(before);
            before = XGetImage(d, w, 0, 0, width, height, AllPlanes, ZPixmap);
        }
        if (!before || before->bits_per_pixel != 32) {
            fprintf(stderr, "needs a window of 32 bits a pixel\n");
            return 1;
        }
        double start = now_ms(), seen = -1;
        XTestFakeKeyEvent(d, key, True, 0);
        XTestFakeKeyEvent(d, key, False, 0);
        XFlush(d);
        while (now_ms() - start < 5000) {
            XImage *after = XGetImage(d, w, 0, 0, width, height, AllPlanes, ZPixmap);
            int columns = changed_columns(before, after, width, height);
            XDestroyImage(after);
            if (columns > 2) {
                seen = now_ms() - start;
                break;
            }
        }
        XDestroyImage(before);
        times[i] = seen < 0 ? 5000 : seen;
        printf("key %d: %.1f ms\n", i + 1, times[i]);
    }
    qsort(times, runs, sizeof *times, compare_doubles);
    printf("median %.1f ms\n", times[runs / 2]);
    XCloseDisplay(d);
    return 0;
}
