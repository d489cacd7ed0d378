/* korvall-probe: a few requests through the connector, printed as they come back.
     korvall-probe [SERVICE:NR:FLAG:SHAPE:TEXT]...   (default PortServer:777:1:one:VQtalvorn)
   SHAPE tells what follows a success header: none, one (a single record) or list (records up
   to the end record); the link has no other way to tell, so a wrong shape waits a time-out.
   Consecutive requests to the same service share one connection. Texts are given and
   printed as UTF-8 and cross the connector as Windows-1252. The connector is loaded by name at
   run time from the probe's own folder, as the program loads it. */
#include "korvall32.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Filled in by loadConnector; main and fail call through these pointers, so nothing may use them
   until it has returned 1. */
static int (*opnaFR_)(KorvallOwner, const char*, char*, char*, char*);
static int (*beidniFR_)(int, int, const char*, int, int, char*);
static int (*lesaFRn_)(int, char*, size_t);
static int (*lokaFR_)(int, char*);
static int (*bodFR_)(char*);

/* Tries the folder of the running program first, then the loader's own search path. Returns 1 only
   when the library is loaded and the five functions are found. */
static int loadConnector(void) {
    char path[4096];
    /* readlink writes no terminator and cuts a long path. The 32 bytes held back leave room for
       the zero and for the library name that replaces the program's name below. */
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 32);
    void* lib = NULL;
    if (n > 0) {
        path[n] = 0;
        char* slash = strrchr(path, '/');
        if (slash) {
            strcpy(slash + 1, "libkorvall32.so");
            lib = dlopen(path, RTLD_NOW);
        }
    }
    /* Also reached when the link could not be read. The dlerror text printed below then belongs to
       this second attempt. */
    if (!lib)
        lib = dlopen("libkorvall32.so", RTLD_NOW);
    if (!lib) {
        fprintf(stderr, "korvall-probe: cannot load the connector: %s\n", dlerror());
        return 0;
    }
    *(void**)&opnaFR_ = dlsym(lib, "opnaFR");
    *(void**)&beidniFR_ = dlsym(lib, "beidniFR");
    *(void**)&lesaFRn_ = dlsym(lib, "lesaFRn");
    *(void**)&lokaFR_ = dlsym(lib, "lokaFR");
    *(void**)&bodFR_ = dlsym(lib, "bodFR");
    if (!opnaFR_ || !beidniFR_ || !lesaFRn_ || !lokaFR_ || !bodFR_) {
        fprintf(stderr, "korvall-probe: the connector lacks its request functions\n");
        return 0;
    }
    return 1;
}

/* Latin-1 part of Windows-1252 only: enough for Icelandic letters. */
static void toAnsi(const char* in, char* out, size_t size) {
    /* The n + 1 in the loop keeps a byte for the terminator, so text that does not fit is cut. */
    size_t n = 0;
    const unsigned char* p = (const unsigned char*)in;
    while (*p && n + 1 < size) {
        if (*p < 0x80) {
            out[n++] = (char)*p++;
        } else if ((*p & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80) {
            /* Five bits of the lead byte and six of the next make the code point: C3 B0 gives 3 <<
               6 | 0x30 = 0xF0, which is also its single byte in the output. */
            unsigned cp = ((unsigned)(p[0] & 0x1F) << 6) | (p[1] & 0x3F);
            out[n++] = cp >= 0xA0 && cp <= 0xFF ? (char)cp : '?';
            p += 2;
        } else {
            /* A longer sequence or a stray byte becomes one question mark: the continuation bytes
               are skipped with it, and the terminating zero stops the skip. */
            out[n++] = '?';
            ++p;
            while ((*p & 0xC0) == 0x80)
                ++p;
        }
    }
    out[n] = 0;
}

/* Prints n bytes as UTF-8. From 0xA0 up a byte is split in two, the reverse of toAnsi: F0 becomes
   C3 B0. Control bytes and 0x7F to 0x9F are shown as hex, so a zero inside the n bytes stays
   visible. */
static void printAnsi(const char* label, const char* bytes, size_t n) {
    printf("%s \"", label);
    for (size_t k = 0; k < n; ++k) {
        unsigned char c = (unsigned char)bytes[k];
        if (c >= 0xA0)
            printf("%c%c", 0xC0 | (c >> 6), 0x80 | (c & 0x3F));
        else if (c >= 0x20 && c < 0x7F)
            putchar(c);
        else
            printf("\\x%02X", c);
    }
    printf("\"\n");
}

/* Fetches code and text of the failure through bodFR_ and returns 1, which main passes on as its
   exit status. */
static int fail(const char* what) {
    char text[256] = {0};
    int code = bodFR_(text);
    /* Flushed first, so that the results printed so far come before the error when both streams go
       to one place. */
    fflush(stdout);
    fprintf(stderr, "korvall-probe: %s failed (%d):", what, code);
    for (const unsigned char* p = (const unsigned char*)text; *p; ++p) {
        if (*p >= 0xA0)
            fprintf(stderr, "%c%c", 0xC0 | (*p >> 6), 0x80 | (*p & 0x3F));
        else
            fputc(*p, stderr);
    }
    fputc('\n', stderr);
    return 1;
}

int main(int argc, char** argv) {
    const char* fallback[] = {"PortServer:777:1:one:VQtalvorn"};
    const char** args = argc > 1 ? (const char**)argv + 1 : fallback;
    int count = argc > 1 ? argc - 1 : 1;
    if (!loadConnector())
        return 1;
    char openService[64] = "";
    /* 0 while no connection is open; otherwise openService tells which service it belongs to. */
    int handle = 0;

    for (int k = 0; k < count; ++k) {
        char spec[600];
        if (strlen(args[k]) >= sizeof spec) {
            fprintf(stderr, "korvall-probe: argument too long\n");
            return 2;
        }
        snprintf(spec, sizeof spec, "%s", args[k]);
        char* service = spec;
        /* Each search starts behind the colon found before it, and a missing colon carries NULL
           through to text, so one test covers them all. Further colons stay in the text: in
           A:1:0:one:x:y it is x:y. */
        char* nrText = strchr(service, ':');
        char* flagText = nrText ? strchr(nrText + 1, ':') : NULL;
        char* shape = flagText ? strchr(flagText + 1, ':') : NULL;
        char* text = shape ? strchr(shape + 1, ':') : NULL;
        if (!text) {
            fprintf(stderr, "korvall-probe: \"%s\" is not SERVICE:NR:FLAG:SHAPE:TEXT\n", args[k]);
            return 2;
        }
        *nrText++ = 0;
        *flagText++ = 0;
        *shape++ = 0;
        *text++ = 0;
        /* The number of records to read at most; a list normally stops earlier, at its end record. */
        int records = strcmp(shape, "none") == 0 ? 0 : strcmp(shape, "one") == 0 ? 1 : strcmp(shape, "list") == 0 ? 1000 : -1;
        if (records < 0) {
            fprintf(stderr, "korvall-probe: shape \"%s\" is not none, one or list\n", shape);
            return 2;
        }

        if (handle > 0 && strcmp(openService, service) != 0) {
            char stada[3] = {0};
            lokaFR_(handle, stada);
            handle = 0;
        }
        if (handle <= 0) {
            char hallo[18] = {0};
            char svar[10] = {0};
            char stada[3] = {0};
            snprintf(hallo, sizeof hallo, "%s", strcmp(service, "PortServer") == 0 ? "Gestir" : "gestir");
            handle = opnaFR_(NULL, service, hallo, svar, stada);
            if (handle <= 0)
                return fail("opnaFR");
            /* The last byte is left out of the copy and stays zero from the initialisation, so the
               name is terminated even when cut. */
            strncpy(openService, service, sizeof openService - 1);
            printf("%s: connection %d\n", service, handle);
            printAnsi("  hello answer", svar, strnlen(svar, sizeof svar));
        }

        char data[503];
        toAnsi(text, data, sizeof data);
        char svarhaus[27] = {0};
        int got = beidniFR_(handle, atoi(nrText), data, (int)strlen(data), atoi(flagText), svarhaus);
        printf("request %s (flag %s)", nrText, flagText);
        printAnsi("", data, strlen(data));
        /* A complete answer header is 26 bytes, so another count is taken as a failed request. */
        if (got != 26)
            return fail("beidniFR");
        printAnsi("  header", svarhaus, 26);
        /* Only a success header is followed by records in this exchange. */
        if (strncmp(svarhaus + 2, "       0", 8) != 0)
            continue;
        /* A negative result ends the run, 100 marks the end record, and other values count as a
           record. */
        for (int r = 0; r < records; ++r) {
            char record[1000];
            memset(record, 0, sizeof record);
            int rc = lesaFRn_(handle, record, sizeof record);
            if (rc < 0)
                return fail("lesaFR");
            printAnsi(rc == 100 ? "  end" : "  record", record, strnlen(record, sizeof record));
            if (rc == 100)
                break;
        }
    }
    if (handle > 0) {
        char stada[3] = {0};
        lokaFR_(handle, stada);
    }
    return 0;
}
