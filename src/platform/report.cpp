// The game's one-line messages on stderr: a data file left out, or why it cannot go on.
#include "platform/report.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

void say(const char* kind, const char* text, const char* reason)
{
    if (reason != nullptr && reason[0] != '\0')
        std::fprintf(stderr, "orbiduo: %s%s: %s\n", kind, text, reason);
    else
        std::fprintf(stderr, "orbiduo: %s%s\n", kind, text);
}

}  // namespace

void keep_standard_streams_open()
{
    for (int stream = 0; stream <= 2; ++stream) {
        if (fcntl(stream, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest descriptor free is this one.
        const int null = open("/dev/null", stream == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != stream) {
            dup2(null, stream);
            close(null);
        }
    }
}

void warn_cannot_load(const char* filename, const char* reason)
{
    std::fprintf(stderr, "orbiduo: warning: cannot load %s, going on without it: %s\n", filename,
                 reason != nullptr && reason[0] != '\0' ? reason : "unknown error");
}

void warn(const char* text, const char* reason) { say("warning: ", text, reason); }

void report_fatal(const char* text, const char* reason) { say("", text, reason); }
