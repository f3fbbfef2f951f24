#include "app/SimBatch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

SimOptions OptionsOf(const SimOptions& base, const std::vector<std::string>& heroes, int runs, int i) {
    SimOptions o = base;
    o.hero = heroes[static_cast<size_t>(i / runs)];
    o.seed = base.seed + static_cast<uint64_t>(i % runs);
    return o;
}

// A failed battle travels as a line starting with '!' and its error.
std::string PlayOne(const SimOptions& o) {
    std::string error;
    const auto report = BattleSim::Run(o, nullptr, error);
    return report ? report->ToRunJson() : "!" + error;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The battles to play wait in one pipe, an index (4 bytes) each, and a worker takes the next one
// whenever it is free: a long battle, or a worker the machine runs slowly, then holds back no
// fixed share of the others. A pipe writes up to PIPE_BUF bytes at once and a read takes them
// under its lock, so each read of 4 bytes is one whole index.
bool NextBattle(int fd, int32_t& index) {
    auto* bytes = reinterpret_cast<char*>(&index);
    size_t got = 0;
    while (got < sizeof index) {
        const ssize_t n = read(fd, bytes + got, sizeof index - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// Puts as many of the indices from `next` on as the pipe takes without waiting (its write end
// does not block) and closes it after the last one, which ends the workers once it is drained.
void Queue(int& fd, int& next, int total) {
    constexpr int kAtOnce = PIPE_BUF / sizeof(int32_t);
    int32_t batch[kAtOnce];
    while (fd >= 0 && next < total) {
        const int n = std::min(kAtOnce, total - next);
        for (int k = 0; k < n; ++k) batch[k] = next + k;
        const ssize_t wrote = write(fd, batch, static_cast<size_t>(n) * sizeof(int32_t));
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return;  // full (EAGAIN): the rest when it has room
        next += static_cast<int>(static_cast<size_t>(wrote) / sizeof(int32_t));
    }
    if (fd >= 0 && next >= total) {
        close(fd);
        fd = -1;
    }
}

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string pending;  // bytes read past the last full line
};

}  // namespace

std::optional<std::vector<BattleReport>> SimBatch::Run(const SimOptions& base, const std::vector<std::string>& heroes,
                                                       int runs, int jobs, const Progress& progress, std::string& error) {
    const int total = static_cast<int>(heroes.size()) * runs;
    std::vector<std::optional<BattleReport>> reports(static_cast<size_t>(total));
    int done = 0;
    const auto take = [&](int i, const std::string& line) {
        if (line.starts_with("!")) {
            if (error.empty()) error = line.substr(1);
            return;
        }
        reports[static_cast<size_t>(i)] = BattleReport::FromRunJson(line);
        if (!reports[static_cast<size_t>(i)] && error.empty()) error = "a worker handed back an unreadable report";
        ++done;
        if (progress) progress(done, total);
    };

    jobs = std::max(1, std::min(jobs, total));
    {
        int queue[2];
        if (pipe(queue) != 0) {
            error = std::string("cannot make a pipe: ") + std::strerror(errno);
            return std::nullopt;
        }
        // The parent keeps the read end until the end, so a write never meets a pipe nobody
        // reads (all workers gone) and its signal.
        fcntl(queue[1], F_SETFL, fcntl(queue[1], F_GETFL) | O_NONBLOCK);
        int queued = 0;
        std::fflush(nullptr);  // nothing buffered may be written twice
        std::vector<Worker> workers(static_cast<size_t>(jobs));
        for (int w = 0; w < jobs; ++w) {
            int fds[2];
            if (pipe(fds) != 0) {
                error = std::string("cannot make a pipe: ") + std::strerror(errno);
                break;
            }
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                close(queue[1]);
                // The parent speaks for the batch: the battles' own log lines would bury the
                // progress bar; a failed battle comes back as its error line instead.
                if (const int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, STDERR_FILENO);
                for (int32_t i = 0; NextBattle(queue[0], i);) {
                    if (i < 0 || i >= total) _exit(1);
                    const std::string line = std::to_string(i) + "\t" + PlayOne(OptionsOf(base, heroes, runs, i)) + "\n";
                    if (!WriteAll(fds[1], line)) _exit(1);
                }
                _exit(0);
            }
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                error = std::string("cannot start a worker: ") + std::strerror(errno);
                break;
            }
            workers[static_cast<size_t>(w)] = {pid, fds[0], {}};
        }
        Queue(queue[1], queued, total);
        // Read every worker to its end, a line per battle, and keep the queue filled.
        int reading = 0;
        for (const Worker& w : workers) reading += w.fd >= 0;
        std::vector<pollfd> polls;
        char buffer[65536];
        while (reading > 0) {
            polls.clear();
            for (const Worker& w : workers)
                if (w.fd >= 0) polls.push_back({w.fd, POLLIN, 0});
            if (queue[1] >= 0) polls.push_back({queue[1], POLLOUT, 0});
            if (poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) break;
            if (queue[1] >= 0 && (polls.back().revents & POLLOUT)) Queue(queue[1], queued, total);
            for (Worker& w : workers) {
                if (w.fd < 0) continue;
                const auto it = std::find_if(polls.begin(), polls.end(), [&w](const pollfd& p) { return p.fd == w.fd; });
                if (it == polls.end() || !(it->revents & (POLLIN | POLLHUP | POLLERR))) continue;
                const ssize_t n = read(w.fd, buffer, sizeof buffer);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    close(w.fd);
                    w.fd = -1;
                    --reading;
                    continue;
                }
                w.pending.append(buffer, static_cast<size_t>(n));
                for (size_t nl; (nl = w.pending.find('\n')) != std::string::npos;) {
                    const std::string line = w.pending.substr(0, nl);
                    w.pending.erase(0, nl + 1);
                    const size_t tab = line.find('\t');
                    const int i = tab == std::string::npos ? -1 : std::atoi(line.c_str());
                    if (i < 0 || i >= total) {
                        if (error.empty()) error = "a worker handed back a garbled line";
                        continue;
                    }
                    take(i, line.substr(tab + 1));
                }
            }
        }
        for (const Worker& w : workers) {
            if (w.pid <= 0) continue;
            int status = 0;
            waitpid(w.pid, &status, 0);
            if ((!WIFEXITED(status) || WEXITSTATUS(status) != 0) && error.empty())
                error = "a worker process failed (pid " + std::to_string(w.pid) + ")";
        }
        if (queue[1] >= 0) close(queue[1]);
        close(queue[0]);
    }
    if (error.empty() && done != total) error = "only " + std::to_string(done) + " of " + std::to_string(total) + " battles came back";
    if (!error.empty()) return std::nullopt;
    std::vector<BattleReport> out;
    out.reserve(reports.size());
    for (auto& r : reports) out.push_back(std::move(*r));
    return out;
}
