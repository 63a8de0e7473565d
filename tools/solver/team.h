// The one team of threads a solve shares among all its searches: no more of them compute at once than the processors it may run on.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// How many members a team asked for `threads` has: that many, or for 0 one
// per processor this process may run on, at most 16.
int thread_count(int threads);

// A fixed set of members, the thread that builds the team being member 0,
// that take two kinds of work. A task (one level's whole search) goes to one
// member and runs to its end. A batch (the successors of some positions) is
// many short items that its caller and every free member share. A free
// member takes a batch's items before a new task, so that a search waiting
// on its batch is soon on its way again, and a search that is left alone at
// the end gets the whole team.
class team {
public:
    // job(member, item): member is the one running it, for the state that
    // each member keeps for itself.
    using job = std::function<void(int, std::size_t)>;

    explicit team(int members);
    ~team();
    team(const team&) = delete;
    team& operator=(const team&) = delete;

    int size() const { return static_cast<int>(threads_.size()) + 1; }

    // Calls work(m, i) for every i below items, on `member` (the caller) and
    // any free members; returns when all are done. The caller runs only this
    // batch's items meanwhile.
    void batch(int member, std::size_t items, const job& work);

    // Calls work(m, t) for every t below tasks, each on one member, member 0
    // (the caller) among them; returns when all are done. One call at a time.
    void tasks(std::size_t tasks, const job& work);

private:
    struct shared_batch {
        const job* work;
        std::size_t items;
        std::atomic<std::size_t> next{0};
        int helpers = 0;  // members other than the caller inside it; under mutex_
    };

    // The member's loop until the team stops.
    void serve(int member);
    // Runs one piece of waiting work, batch items first; false when there is
    // none. `lock` holds mutex_ on entry and on return.
    bool run_some(int member, std::unique_lock<std::mutex>& lock);
    static void run_items(int member, shared_batch& b);

    std::mutex mutex_;
    std::condition_variable wake_;  // for free members: work came, a task ended, or stop
    std::condition_variable done_;  // for a batch's caller: its helpers are out
    std::vector<shared_batch*> batches_;
    const job* task_work_ = nullptr;
    std::size_t tasks_ = 0, next_task_ = 0, tasks_done_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};
