// The session bus at start-up: where libdbus could find none, the game tells it the bus is off, and no child is forked to look; wherever one could be found, the search goes on as before.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "harness.h"

// Every fork of the process, libdbus's among them, goes through here. Those
// a library makes are counted: the game's own (the child that checks a
// font's glyphs) look for no bus.
namespace {
int forks = 0;
}

extern "C" pid_t fork(void)
{
    static pid_t (*real)(void) = reinterpret_cast<pid_t (*)(void)>(dlsym(RTLD_NEXT, "fork"));
    Dl_info caller = {}, self = {};
    const bool by_a_library = dladdr(__builtin_return_address(0), &caller) != 0 &&
                              dladdr(reinterpret_cast<void*>(&forks), &self) != 0 &&
                              caller.dli_fbase != self.dli_fbase;
    const pid_t pid = real();
    if (pid > 0 && by_a_library)
        ++forks;
    return pid;
}

namespace {

namespace fs = std::filesystem;

void set_or_unset(const char* name, const char* value)
{
    if (value != nullptr)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

// libdbus runs the dbus-launch of its own folder before any on the PATH.
bool system_dbus_launch() { return access("/usr/bin/dbus-launch", X_OK) == 0; }

struct bus_case {
    const char* name;
    const char* display;    // DISPLAY, or null for none
    const char* address;    // DBUS_SESSION_BUS_ADDRESS, or null for none
    bool runtime_bus;       // a socket named bus in XDG_RUNTIME_DIR
    bool launcher_on_path;  // an executable dbus-launch on the PATH
    bool bus_said_off;      // the game sets the address to "disabled:"
};

void PrintTo(const bus_case& c, std::ostream* out) { *out << c.name; }

const bus_case CASES[] = {
    {"no_bus_to_find", ":4242", nullptr, false, false, true},
    {"a_dbus_launch_on_the_path", ":4242", nullptr, false, true, false},
    {"a_bus_at_the_runtime_folders_place", ":4242", nullptr, true, false, false},
    {"a_bus_named_by_the_user", ":4242", "unix:path=/nonexistent/bus", false, false, false},
    {"no_display_to_launch_a_bus_for", nullptr, nullptr, false, false, false},
};

class SessionBus : public ::testing::TestWithParam<bus_case> {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "orbiduo-bus-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directory(dir / "runtime");
        fs::create_directory(dir / "bin");
        if (GetParam().runtime_bus)
            make_socket(dir / "runtime" / "bus");
        if (GetParam().launcher_on_path) {
            // Fails, as dbus-launch does without an X server.
            std::ofstream(dir / "bin" / "dbus-launch") << "#!/bin/sh\nexit 1\n";
            fs::permissions(dir / "bin" / "dbus-launch", fs::perms::owner_all);
        }
    }
    void TearDown() override { fs::remove_all(dir); }

    static void make_socket(const fs::path& path)
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        ASSERT_LT(path.string().size(), sizeof address.sun_path);
        path.string().copy(address.sun_path, sizeof address.sun_path - 1);
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
        close(fd);  // nothing listens: a connection is refused at once
    }

    fs::path dir;
};

// What one start-up did: the forks made and the address it left.
struct start_up {
    int status = -1;
    int forks = -1;
    std::string address;
};

// SDL tries the bus once a process, so each start-up runs in a child of its
// own, which reports back through a pipe.
start_up start_in_a_child(const bus_case& c, const std::string& runtime, const std::string& bin)
{
    int report[2];
    if (pipe(report) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        // The child's own environment, gone with it.
        set_or_unset("DISPLAY", c.display);
        set_or_unset("DBUS_SESSION_BUS_ADDRESS", c.address);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("PATH", bin.c_str(), 1);
        forks = 0;
        // Straight through the title to the end screen, and out.
        harness::reset();
        harness::queue(0, harness::key_down(SDLK_ESCAPE));
        harness::queue(2, harness::mouse_down(SDL_BUTTON_LEFT));
        const int status = harness::run_game();
        const char* after = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        const std::string line = std::to_string(status) + " " + std::to_string(forks) + " " +
                                 (after != nullptr ? after : "(unset)") + "\n";
        const ssize_t written = write(report[1], line.data(), line.size());
        _exit(written == static_cast<ssize_t>(line.size()) ? 0 : 1);
    }
    close(report[1]);
    std::string line;
    char buffer[256];
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;)
        line.append(buffer, static_cast<size_t>(n));
    close(report[0]);
    int wait_status = 0;
    if (child < 0 || waitpid(child, &wait_status, 0) != child || !WIFEXITED(wait_status) ||
        WEXITSTATUS(wait_status) != 0)
        return {};
    start_up s;
    std::istringstream in(line);
    in >> s.status >> s.forks >> s.address;
    return s;
}

TEST_P(SessionBus, IsSaidOffOnlyWhereNoneCouldBeFound)
{
    const bus_case& c = GetParam();
    const bool said_off = c.bus_said_off && !system_dbus_launch();
    const start_up s = start_in_a_child(c, (dir / "runtime").string(), (dir / "bin").string());
    ASSERT_EQ(s.status, 0) << "the game did not start and end in a child of the test";

    EXPECT_EQ(s.address, said_off ? "disabled:" : c.address != nullptr ? c.address : "(unset)");
    // With a bus said off, or one to try, nothing is forked. Where dbus-launch
    // could start one, SDL may let libdbus fork to run it or not: SDL 2.26
    // (Debian 12) does, SDL 2.32 (Debian 13) no longer looks for a bus that
    // neither the address nor the runtime folder names.
    if (said_off || c.address != nullptr || c.runtime_bus || c.display == nullptr) {
        EXPECT_EQ(s.forks, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionBus, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<bus_case>& info) { return info.param.name; });

}  // namespace
