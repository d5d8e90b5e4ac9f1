/* winwatch: starts a desktop program under X and watches it as a player
 * would see it.
 *
 *   winwatch LOG -- program args...
 *
 * From just before the program starts:
 *   map_ms      the first MapNotify of a window whose _NET_WM_PID is the program
 *   maps        how many times windows of the program were mapped in all
 *   content_ms  the first time at least half of that window's pixels are not
 *               black (its pixels are read every 2 ms or so)
 *   rss_kb      resident memory 3 s after the (last) map
 *   idle_cpu_ms user + system CPU of the program over the 10 s after that
 * then SIGTERM. Prints key=value lines; the program's output goes to LOG.
 * With WINWATCH_QUICK=1 in the environment it stops at the first content
 * (a warm-up run).
 * Build: gcc -O2 winwatch.c -o winwatch -lX11
 */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static long window_pid(Display* d, Window w, Atom pid_atom) {
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* p = NULL;
    long pid = -1;
    if (XGetWindowProperty(d, w, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &p) == Success && p) {
        if (n == 1) pid = (long)*(unsigned long*)p;
        XFree(p);
    }
    return pid;
}

static int ignore_errors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

/* utime + stime of a process in ms, -1 when it is gone. */
static double cpu_ms(pid_t pid) {
    char path[64], buf[2048];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f) return -1;
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    char* p = strrchr(buf, ')');
    if (!p) return -1;
    unsigned long ut = 0, st = 0;
    /* after the name (field 2): state is field 3, utime 14, stime 15 */
    for (int field = 3; field <= 14 && p; ++field) p = strchr(p + 1, ' ');
    if (!p || sscanf(p + 1, "%lu %lu", &ut, &st) != 2) return -1;
    return (ut + st) * 1000.0 / sysconf(_SC_CLK_TCK);
}

static long status_kb(pid_t pid, const char* key) {
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f) return -1;
    long v = -1;
    size_t k = strlen(key);
    while (fgets(line, sizeof line, f))
        if (!strncmp(line, key, k) && line[k] == ':') {
            v = atol(line + k + 1);
            break;
        }
    fclose(f);
    return v;
}

static void sleep_until(double t) {
    for (double left; (left = t - now_ms()) > 0;) usleep(left > 50 ? 50000 : (useconds_t)(left * 1000));
}

/* Share of pixels that are not black, from every other row and column. */
static double lit_share(Display* d, Window w) {
    XWindowAttributes wa;
    if (!XGetWindowAttributes(d, w, &wa) || wa.map_state != IsViewable || wa.width <= 0 || wa.height <= 0) return -1;
    XImage* im = XGetImage(d, w, 0, 0, (unsigned)wa.width, (unsigned)wa.height, AllPlanes, ZPixmap);
    if (!im) return -1;
    long lit = 0, all = 0;
    for (int y = 0; y < wa.height; y += 2)
        for (int x = 0; x < wa.width; x += 2, ++all) lit += (XGetPixel(im, x, y) & 0xffffff) != 0;
    XDestroyImage(im);
    return all ? (double)lit / (double)all : 0;
}

int main(int argc, char** argv) {
    if (argc < 4 || strcmp(argv[2], "--")) {
        fprintf(stderr, "usage: winwatch LOG -- program args...\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "winwatch: no X display (DISPLAY=%s)\n", getenv("DISPLAY") ? getenv("DISPLAY") : "");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    Atom pid_atom = XInternAtom(d, "_NET_WM_PID", False);
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);

    double t0 = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        execvp(argv[3], argv + 3);
        _exit(127);
    }

    Window win = 0;
    int maps = 0;
    double map_ms = -1, last_map_ms = -1, content_ms = -1;
    while (content_ms < 0 && now_ms() - t0 < 30000) {
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            if (ev.type == MapNotify && window_pid(d, ev.xmap.window, pid_atom) == pid) {
                win = ev.xmap.window;
                ++maps;
                last_map_ms = now_ms() - t0;
                if (map_ms < 0) map_ms = last_map_ms;
            } else if ((ev.type == UnmapNotify && ev.xunmap.window == win) ||
                       (ev.type == DestroyNotify && ev.xdestroywindow.window == win)) {
                win = 0;
            }
        }
        if (win) {
            if (lit_share(d, win) >= 0.5) content_ms = now_ms() - t0;
            usleep(2000);
        } else {
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(ConnectionNumber(d), &fds);
            struct timeval tv = {0, 1000};
            select(ConnectionNumber(d) + 1, &fds, NULL, NULL, &tv);
        }
        if (waitpid(pid, NULL, WNOHANG) == pid) break;
    }
    const char* quick = getenv("WINWATCH_QUICK");
    if (map_ms >= 0 && quick && *quick == '1') {
        printf("map_ms=%.1f content_ms=%.1f maps=%d\n", map_ms, content_ms, maps);
    } else if (map_ms >= 0) {
        /* Windows mapped a little later still count. */
        sleep_until(t0 + last_map_ms + 3000);
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            if (ev.type == MapNotify && window_pid(d, ev.xmap.window, pid_atom) == pid) ++maps;
        }
        long rss = status_kb(pid, "VmRSS");
        double c0 = cpu_ms(pid), w0 = now_ms();
        sleep_until(w0 + 10000);
        double c1 = cpu_ms(pid), w1 = now_ms();
        printf("map_ms=%.1f content_ms=%.1f maps=%d rss_kb=%ld idle_cpu_ms=%.0f idle_wall_ms=%.0f\n", map_ms, content_ms,
               maps, rss, c1 - c0, w1 - w0);
    } else {
        printf("map_ms=-1 content_ms=-1 maps=0 rss_kb=-1 idle_cpu_ms=-1 idle_wall_ms=0\n");
    }
    fflush(stdout);
    kill(pid, SIGTERM);
    double tk = now_ms();
    while (waitpid(pid, NULL, WNOHANG) == 0) {
        if (now_ms() - tk > 5000) {
            kill(pid, SIGKILL);
            waitpid(pid, NULL, 0);
            break;
        }
        usleep(10000);
    }
    XCloseDisplay(d);
    return map_ms >= 0 ? 0 : 1;
}
