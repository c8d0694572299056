/*
 * Forks, redirects the child's output, executes the program and waits for it to end, then
 * translates the wait status into a ChildEnd. A failed fork returns with `started` false, whereas
 * a failed exec counts as started and shows up as exit code 127.
 */
#include "bench/proofs/Child.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace proofs {

ChildEnd runChild(const std::vector<std::string>& argv, const std::string& stderrPath,
                  std::optional<double> killAfter, const std::vector<std::string>& environment) {
    ChildEnd end;
    // These pointers borrow the strings in `argv`, and execv needs the null pointer at the end to
    // find where the list stops.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return end;
    if (pid == 0) {
        const int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_WRONLY);
        if (err >= 0)
            dup2(err, 2);
        if (null >= 0)
            dup2(null, 1);
        // putenv keeps the pointer it is given, so the entries must stay alive until execv copies
        // the environment.
        for (const std::string& entry : environment)
            putenv(const_cast<char*>(entry.c_str()));
        execv(args[0], args.data());
        // Leaves without running the exit handlers or flushing the stdio buffers inherited from
        // the parent.
        _exit(127);
    }
    end.started = true;
    int status = 0;
    if (killAfter) {
        // Poll, so a child that ends early is not waited on for the whole delay.
        const auto deadline = started + std::chrono::duration<double>(*killAfter);
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                // The child may have exited between the last poll and the signal, so the status
                // decides whether the kill is what ended it.
                end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    } else {
        waitpid(pid, &status, 0);
    }
    end.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (WIFEXITED(status))
        end.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        end.signal = WTERMSIG(status);
    return end;
}

}  // namespace proofs
