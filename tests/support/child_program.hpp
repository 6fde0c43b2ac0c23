// The program as a child process of a running-program test, and the environment it is given.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace test_support {

// The program as a child process: its standard output and error go to a file. It dies with this
// process (the parent-death signal), and a child still running when this ends is killed and reaped.
class child_program {
public:
	child_program() = default;
	child_program(child_program const&) = delete;
	child_program& operator=(child_program const&) = delete;
	~child_program() {
		if(pid > 0 && !reaped) {
			::kill(pid, SIGKILL);
			int status = 0;
			(void)::waitpid(pid, &status, 0);
		}
	}

	// Everything the child needs is made before the fork: after it, only calls safe in a child of a
	// threaded process run.
	bool start(std::filesystem::path const& folder, std::filesystem::path const& output,
		std::vector<std::string> const& arguments, std::vector<std::string> const& environment) {
		std::vector<char*> argv;
		for(auto const& a : arguments)
			argv.push_back(const_cast<char*>(a.c_str()));
		argv.push_back(nullptr);
		std::vector<char*> envp;
		for(auto const& e : environment)
			envp.push_back(const_cast<char*>(e.c_str()));
		envp.push_back(nullptr);
		std::string const folder_text = folder.string();
		std::string const output_text = output.string();
		pid_t const parent = ::getpid();
		pid_t const made = ::fork();
		if(made < 0)
			return false;
		if(made == 0) {
			::prctl(PR_SET_PDEATHSIG, SIGKILL);
			if(::getppid() != parent)
				::_exit(126);
			int const out = ::open(output_text.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
			if(out < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0 || ::chdir(folder_text.c_str()) != 0)
				::_exit(126);
			::execve(argv[0], argv.data(), envp.data());
			::_exit(127);
		}
		pid = made;
		return true;
	}
	bool running() {
		poll();
		return pid > 0 && !reaped;
	}
	// Waits for the child to end; false when it is still running after `ms`.
	bool wait_for(uint64_t ms) {
		auto const until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
		while(running()) {
			if(std::chrono::steady_clock::now() >= until)
				return false;
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
		}
		return pid > 0;
	}
	void signal(int sig) {
		if(running())
			::kill(pid, sig);
	}
	// The exit code, or -1 when it has not ended or ended by a signal.
	int exit_code() const {
		return reaped && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	}

private:
	void poll() {
		if(pid <= 0 || reaped)
			return;
		if(::waitpid(pid, &status, WNOHANG) == pid)
			reaped = true;
	}
	pid_t pid = -1;
	int status = 0;
	bool reaped = false;
};

// This process's environment with the names given replaced, and those in `removed` left out.
inline std::vector<std::string> environment_with(std::vector<std::pair<std::string, std::string>> const& replaced,
	std::vector<std::string> const& removed = {}) {
	std::vector<std::string> out;
	for(char** e = environ; *e; ++e) {
		std::string const entry = *e;
		auto const named = [&](std::string const& name) { return entry.compare(0, name.size() + 1, name + "=") == 0; };
		bool const kept = std::none_of(replaced.begin(), replaced.end(), [&](auto const& r) { return named(r.first); }) &&
			std::none_of(removed.begin(), removed.end(), named);
		if(kept)
			out.push_back(entry);
	}
	for(auto const& r : replaced)
		out.push_back(r.first + "=" + r.second);
	return out;
}

} // namespace test_support
