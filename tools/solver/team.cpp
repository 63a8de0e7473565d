// The team of threads: its size from the CPU mask, and how members share tasks and batches.
#include "team.h"

#include <algorithm>

#include <sched.h>

int thread_count(int threads)
{
    if (threads > 0)
        return threads;
    // The processors this process may run on, not those the machine has: under
    // a CPU mask (taskset, a container's cpuset) more threads only take turns.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return 1;
    return std::clamp(CPU_COUNT(&allowed), 1, 16);
}

team::team(int members)
{
    for (int m = 1; m < members; ++m)
        threads_.emplace_back([this, m] { serve(m); });
}

team::~team()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

void team::run_items(int member, shared_batch& b)
{
    for (;;) {
        const std::size_t i = b.next.fetch_add(1);
        if (i >= b.items)
            return;
        (*b.work)(member, i);
    }
}

void team::batch(int member, std::size_t items, const job& work)
{
    shared_batch b;
    b.work = &work;
    b.items = items;
    if (!threads_.empty()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            batches_.push_back(&b);
        }
        wake_.notify_all();
    }
    run_items(member, b);
    if (threads_.empty())
        return;
    std::unique_lock<std::mutex> lock(mutex_);
    // Every item is taken by now; those its helpers took are done once the
    // last of them is out.
    done_.wait(lock, [&] { return b.helpers == 0; });
    batches_.erase(std::find(batches_.begin(), batches_.end(), &b));
}

bool team::run_some(int member, std::unique_lock<std::mutex>& lock)
{
    for (shared_batch* b : batches_)
        if (b->next.load() < b->items) {
            ++b->helpers;
            lock.unlock();
            run_items(member, *b);
            lock.lock();
            // b stays until its caller sees its last helper leave.
            if (--b->helpers == 0)
                done_.notify_all();
            return true;
        }
    if (task_work_ != nullptr && next_task_ < tasks_) {
        const std::size_t t = next_task_++;
        const job& work = *task_work_;
        lock.unlock();
        work(member, t);
        lock.lock();
        ++tasks_done_;
        if (tasks_done_ == tasks_)
            wake_.notify_all();  // member 0 waits for the last one
        return true;
    }
    return false;
}

void team::serve(int member)
{
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_)
        if (!run_some(member, lock))
            wake_.wait(lock);
}

void team::tasks(std::size_t tasks, const job& work)
{
    std::unique_lock<std::mutex> lock(mutex_);
    task_work_ = &work;
    tasks_ = tasks;
    next_task_ = 0;
    tasks_done_ = 0;
    wake_.notify_all();
    while (tasks_done_ < tasks_)
        if (!run_some(0, lock))
            wake_.wait(lock);
    task_work_ = nullptr;
}
