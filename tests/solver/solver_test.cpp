// The solver on one small level, played out through the play rules, the workers it starts under a CPU mask, the team of threads its searches share, and the input script: its key events, its text form and its reader.
#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "rules/collision.h"
#include "rules/play.h"
#include "rules_fixtures.h"
#include "solver.h"
#include "solver_checks.h"

namespace {

using P = std::pair<int, int>;

// Level 5 starts the balls one above the other: in the first frame myBall
// meets myBall2's outline where it was before, and may step into the square
// myBall2 now stands on. The solution plays out in exactly its frames, and
// the bound for any outline is no higher.
TEST(Solver, SolvesLevelFiveAndItsAnswerPlaysOut)
{
    set_up_play();
    const P built = {WIDTH - BALL_WIDTH, 0};
    BALL where_built(built.first, built.second);
    const level_solution s = solve_level(5, where_built.call_c_boxes(), 4);
    ASSERT_TRUE(s.won);
    EXPECT_EQ(s.level, 5);
    ASSERT_EQ(s.velocities.size(), static_cast<std::size_t>(s.frames));
    EXPECT_EQ(play_out(5, s, built), s.frames);
    const level_solution any = solve_level_any_outline(5, 4);
    ASSERT_TRUE(any.won);
    EXPECT_LE(any.frames, s.frames);
    // The same search on one thread finds the same answer.
    const level_solution one = solve_level(5, where_built.call_c_boxes(), 1);
    EXPECT_EQ(one.frames, s.frames);
}

// Under a CPU mask (taskset, a container's cpuset) a search starts one worker
// per processor in the mask, however many the machine has; a count asked for
// stands.
TEST(Solver, StartsOneWorkerPerProcessorItMayRunOn)
{
    cpu_set_t own;
    ASSERT_EQ(sched_getaffinity(0, sizeof own, &own), 0);
    std::vector<int> allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &own))
            allowed.push_back(cpu);
    for (const int processors : {1, 2}) {
        SCOPED_TRACE(testing::Message() << processors << " processors in the mask");
        ASSERT_GE(allowed.size(), static_cast<std::size_t>(processors))
            << "this test needs a machine with two processors";
        cpu_set_t mask;
        CPU_ZERO(&mask);
        for (int i = 0; i < processors; ++i)
            CPU_SET(allowed[i], &mask);
        ASSERT_EQ(sched_setaffinity(0, sizeof mask, &mask), 0);
        const int workers = thread_count(0), asked = thread_count(3);
        ASSERT_EQ(sched_setaffinity(0, sizeof own, &own), 0);
        EXPECT_EQ(workers, processors);
        EXPECT_EQ(asked, 3);
    }
}

// ---------------------------------------------------------------------------
// The team of threads the searches share

// The threads of this process, read from /proc.
int threads_now()
{
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)entry;
        ++n;
    }
    return n;
}

// A team of three runs every item of every task's batches exactly once, on
// the member it names, never more than three at once, and starts two threads
// beside its caller's.
TEST(Team, RunsEveryItemOnceAndNoMoreAtOnceThanItsMembers)
{
    constexpr int MEMBERS = 3;
    constexpr std::size_t TASKS = 7, ROUNDS = 20, ITEMS = 30;
    const int before = threads_now();
    team crew(MEMBERS);
    ASSERT_EQ(crew.size(), MEMBERS);
    std::vector<std::atomic<int>> runs(TASKS * ROUNDS * ITEMS);
    std::atomic<int> running{0}, most{0}, most_threads{0};
    // Each member is one thread and each thread one member: a member's own
    // state (a search's balls) is never used by two threads.
    std::mutex owners_mutex;
    std::map<int, std::thread::id> thread_of;
    std::map<std::thread::id, int> member_of;
    int shared_members = 0;
    auto count_in = [&](int member) {
        {
            std::lock_guard<std::mutex> lock(owners_mutex);
            const std::thread::id self = std::this_thread::get_id();
            if (thread_of.emplace(member, self).first->second != self ||
                member_of.emplace(self, member).first->second != member)
                ++shared_members;
        }
        const int now = ++running;
        for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
        }
    };
    crew.tasks(TASKS, [&](int member, std::size_t task) {
        count_in(member);
        const int threads = threads_now();
        for (int seen = most_threads; threads > seen && !most_threads.compare_exchange_weak(seen, threads);) {
        }
        --running;
        for (std::size_t round = 0; round < ROUNDS; ++round)
            crew.batch(member, ITEMS, [&, task, round](int m, std::size_t item) {
                count_in(m);
                ++runs[(task * ROUNDS + round) * ITEMS + item];
                --running;
            });
    });
    for (std::size_t i = 0; i < runs.size(); ++i)
        ASSERT_EQ(runs[i].load(), 1) << "item " << i;
    EXPECT_LE(most.load(), MEMBERS);
    EXPECT_EQ(shared_members, 0);
    EXPECT_LE(thread_of.size(), static_cast<std::size_t>(MEMBERS));
    EXPECT_EQ(most_threads.load(), before + MEMBERS - 1);
}

// When one task is left, the free members take items of its batches: three
// items that each wait until all three have begun finish only when three
// members run them at once. The wait has a minute's watchdog, for what
// takes microseconds.
TEST(Team, FreeMembersShareTheLastTasksBatch)
{
    team crew(3);
    std::mutex mutex;
    std::condition_variable all_in;
    int begun = 0;
    bool timed_out = false;
    std::set<int> members;
    crew.tasks(1, [&](int member, std::size_t) {
        crew.batch(member, 3, [&](int m, std::size_t) {
            std::unique_lock<std::mutex> lock(mutex);
            members.insert(m);
            ++begun;
            all_in.notify_all();
            if (!all_in.wait_for(lock, std::chrono::minutes(1), [&] { return begun >= 3; }))
                timed_out = true;
        });
    });
    EXPECT_FALSE(timed_out) << "the batch's items never ran side by side";
    EXPECT_EQ(members, (std::set<int>{0, 1, 2}));
}

// ---------------------------------------------------------------------------
// Scripts

game_solution two_levels()
{
    game_solution game;
    level_solution a, b;
    a.level = 0;
    a.won = true;
    a.velocities = {{5, 0}, {5, 5}, {0, 0}, {-5, 0}, {-5, 0}};
    a.frames = 5;
    b.level = 1;
    b.won = true;
    b.velocities = {{-5, 0}, {-5, -5}, {5, -5}, {0, 5}};
    b.frames = 4;
    game.levels = {a, b};
    game.total_frames = 9;
    game.best_score = 2 * 5000 - 4 - 3;
    return game;
}

TEST(Script, KeyEventsGiveEachFramesVelocityAcrossLevels)
{
    const game_solution game = two_levels();
    const std::vector<script_event> events = script_for(game);
    const std::vector<frame_velocity> given = velocities_of(events, game.total_frames);
    const std::vector<frame_velocity> wanted = all_velocities(game);
    ASSERT_EQ(given.size(), wanted.size());
    for (std::size_t f = 0; f < given.size(); ++f) {
        EXPECT_EQ(given[f].xVel, wanted[f].xVel) << "frame " << f;
        EXPECT_EQ(given[f].yVel, wanted[f].yVel) << "frame " << f;
    }
    // Left stays held from the last frame of level 0 into level 1's first:
    // nothing to press or release there.
    for (const script_event& e : events)
        EXPECT_NE(e.frame, 5);
    // The events handed to the play rules are those key events.
    for (const script_event& e : events) {
        const SDL_Event given_event = to_sdl_event(e), wanted_event = event_of(e);
        EXPECT_EQ(given_event.type, wanted_event.type);
        EXPECT_EQ(given_event.key.keysym.sym, wanted_event.key.keysym.sym);
    }
}

TEST(Script, TextRoundTrip)
{
    const game_solution game = two_levels();
    const std::vector<script_event> events = script_for(game);
    std::stringstream text;
    write_script(text, events, game);
    const std::string written = text.str();
    EXPECT_NE(written.find("# frames per level: 5 4\n"), std::string::npos) << written;
    EXPECT_NE(written.find("total frames: 9"), std::string::npos) << written;
    EXPECT_NE(written.find("expected score: 9993"), std::string::npos) << written;
    EXPECT_NE(written.find("\n0 down RIGHT\n"), std::string::npos) << written;
    std::vector<script_event> back;
    std::string error;
    ASSERT_TRUE(read_script(text, back, error)) << error;
    EXPECT_TRUE(same_events(back, events));
}

TEST(Script, ReadsCommentsAndBlankLinesAndRefusesMalformedOnes)
{
    {
        std::istringstream in("# a comment\n\n   \n  # indented comment\n3 down UP\r\n3 up UP\n7 down LEFT  \n");
        std::vector<script_event> events;
        std::string error;
        ASSERT_TRUE(read_script(in, events, error)) << error;
        ASSERT_EQ(events.size(), 3u);
        EXPECT_EQ(events[0].frame, 3);
        EXPECT_TRUE(events[0].down);
        EXPECT_EQ(events[0].key, SDLK_UP);
        EXPECT_FALSE(events[1].down);
        EXPECT_EQ(events[2].frame, 7);
        EXPECT_EQ(events[2].key, SDLK_LEFT);
    }
    const std::map<std::string, std::string> bad = {
        {"x down UP\n", "line 1"},          {"1 down UP\n2 sideways UP\n", "line 2"},
        {"1 down SPACE\n", "line 1"},       {"1 down\n", "line 1"},
        {"1 down UP extra\n", "line 1"},    {"-1 down UP\n", "line 1"},
        {"5 down UP\n4 up UP\n", "line 2"}, {"# header\n1 DOWN UP\n", "line 2"},
    };
    for (const auto& [text, where_it_fails] : bad) {
        std::istringstream in(text);
        std::vector<script_event> events;
        std::string error;
        EXPECT_FALSE(read_script(in, events, error)) << text;
        EXPECT_NE(error.find(where_it_fails), std::string::npos) << text << " gave: " << error;
    }
    EXPECT_THROW(load_script("/nonexistent/winning-script.txt"), std::runtime_error);
}

}  // namespace
