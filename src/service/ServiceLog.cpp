/*
 * Stamps log lines with the UTC time and writes them to a descriptor from a background thread. A
 * caller's line goes through the sink into a shared text under a mutex; the thread swaps that text
 * out, releases the mutex and writes it in batches of whole lines. Callers therefore wait for each
 * other's appends but not for the descriptor. When the last copy of a descriptor's sink goes, the
 * writer drains the queue and its thread is joined.
 */
#include "service/ServiceLog.hpp"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <thread>

namespace service {

class ServiceLog::Writer {
public:
    explicit Writer(int descriptor) : descriptor_(descriptor), thread_([this] { run(); }) {}

    ~Writer() {
        {
            // Set under the mutex, so the flag cannot slip in between the thread's check of its
            // condition and its sleep, where the wake-up would be lost.
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wanted_.notify_one();
        thread_.join();
    }

    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void queue(std::string_view line) {
        // From the calendar's arithmetic: gmtime_r takes the process's lock of the time zone.
        using namespace std::chrono;
        const auto second = floor<seconds>(system_clock::now());
        const auto day = floor<days>(second);
        const year_month_day date(day);
        const hh_mm_ss time(second - day);
        char stamp[32];
        const int stampSize =
            std::snprintf(stamp, sizeof stamp, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                          static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                          static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                          static_cast<int>(time.seconds().count()));
        bool wake = false;
        {
            const std::lock_guard lock(mutex_);
            queued_.append(stamp, static_cast<std::size_t>(stampSize)).append(1, ' ').append(line).append(1, '\n');
            // Only the first line after the thread went idle wakes it; clearing the flag here
            // spares the lines that follow a needless notify.
            wake = idle_;
            idle_ = false;
        }
        // Woken only from its wait: while it writes, it finds the lines queued meanwhile.
        if (wake) wanted_.notify_one();
    }

private:
    void run() {
        std::string writing;
        std::unique_lock lock(mutex_);
        while (true) {
            idle_ = queued_.empty();
            wanted_.wait(lock, [this] { return !queued_.empty() || stopping_; });
            if (queued_.empty()) return;  // stopping, with everything written
            // The swap leaves the queue empty and hands each buffer back to the other side, so the
            // mutex is held for a moment only and the buffers' memory can be reused.
            writing.swap(queued_);
            lock.unlock();
            writeLines(writing);
            writing.clear();
            lock.lock();
        }
    }

    // Whole lines in write(2)s of at most PIPE_BUF bytes, which a pipe never splits.
    void writeLines(std::string_view lines) const {
        while (!lines.empty()) {
            std::size_t size = lines.find('\n') + 1;
            while (size < lines.size()) {
                // `next` counts from the start of the batch: with lines ending at 3000 and 5000
                // and a PIPE_BUF of 4096, the first write takes 3000 bytes and the second line
                // waits for the next round.
                const std::size_t next = lines.find('\n', size) + 1;
                if (next > PIPE_BUF) break;
                size = next;
            }
            writeAll(lines.substr(0, size));
            lines.remove_prefix(size);
        }
    }

    void writeAll(std::string_view rest) const {
        while (!rest.empty()) {
            const ssize_t wrote = ::write(descriptor_, rest.data(), rest.size());
            if (wrote < 0 && errno == EINTR) continue;
            // Any error but an interrupted call gives up the rest of this batch; the thread goes
            // on with later ones.
            if (wrote <= 0) return;
            rest.remove_prefix(static_cast<std::size_t>(wrote));
        }
    }

    const int descriptor_;
    std::mutex mutex_;
    std::condition_variable wanted_;
    std::string queued_;
    bool idle_ = false;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once the rest is set up
};

ServiceLog::ServiceLog(Sink sink) : sink_(std::move(sink)) {}

void ServiceLog::write(std::string_view line) {
    if (sink_) sink_(line);
}

ServiceLog::Sink ServiceLog::standardError() { return toDescriptor(STDERR_FILENO); }

ServiceLog::Sink ServiceLog::toDescriptor(int descriptor) {
    // Shared, because std::function needs a copyable callable and a Writer cannot be copied;
    // copies of the sink feed the same thread.
    return [writer = std::make_shared<Writer>(descriptor)](std::string_view line) { writer->queue(line); };
}

}  // namespace service
