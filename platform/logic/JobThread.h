// A thread of its own for work the window must not wait for: it runs the jobs handed to
// it one at a time, and a job handed over while another is still waiting to begin takes
// that one's place (only the newest of them is worth doing). The thread is started with
// the first job and ends with the object, after the job under way.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

template <class Job, class Result>
class JobThread {
public:
    // work runs on the thread; finished runs there after every job and should only pass
    // the news on (TakeResult gives the result).
    explicit JobThread(std::function<Result(Job)> work, std::function<void()> finished = {})
        : work_(std::move(work)), finished_(std::move(finished)) {}
    ~JobThread() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
            next_.reset();
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;

    void Submit(Job job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            next_ = std::move(job);
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_all();
    }
    // Returns once no job is waiting or under way.
    void Wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return !busy_ && !next_; });
    }
    // The result of the last job that finished, once.
    std::optional<Result> TakeResult() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(result_, std::nullopt);
    }

private:
    void Run() {
        for (;;) {
            std::optional<Job> job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || next_; });
                if (stop_) return;
                job = std::exchange(next_, std::nullopt);
                busy_ = true;
            }
            Result result = work_(std::move(*job));
            {
                std::lock_guard<std::mutex> lock(mutex_);
                result_ = std::move(result);
                busy_ = false;
            }
            idle_.notify_all();
            if (finished_) finished_();
        }
    }

    std::function<Result(Job)> work_;
    std::function<void()> finished_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<Job> next_;
    bool busy_ = false;
    bool stop_ = false;
    std::optional<Result> result_;
    std::thread thread_;
};
