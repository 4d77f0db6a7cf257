// A run in a child process that a signal is to end, for the tests of what a signal leaves.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nuvo::test {

// Runs `work` in a child that then gets `signal`; true when the child died of it.
template <typename Work>
bool diesOf(int signal, Work work) {
    const pid_t child = ::fork();
    if (child == 0) {
        work();
        ::raise(signal);
        ::_exit(0);  // not reached when the signal ends the child
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == signal;
}

}  // namespace nuvo::test
