// User folders (settings, saves, templates, out-of-sync dumps, scenarios, data dumps) and whole-file writing.
#include "platform/user_folders.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/assertion.hpp"

namespace fs {

namespace {

// Chooses the per-user folders from the environment, creates them on request and replaces whole
// files inside them. The folder functions pass a base path to make_user_folder, and the folder it
// returns goes to write_file, file_exists or remove_stale_temporaries, which assert that it has no
// parent system. write_file fills a temporary file beside the target and renames it over the
// target; temporary_owner parses that same name pattern for the cleanup, so the two must change
// together.
constexpr char product_folder[] = "Sorvelin Engine";

// An environment variable that names an absolute path, else empty.
native_string absolute_env(char const* name) {
	char const* v = std::getenv(name);
	if(!v || v[0] != '/')
		return native_string();
	return native_string(v);
}

native_string documents_base() {
	// A relative value counts as unset, so the HOME fallback is still tried.
	if(auto d = absolute_env("XDG_DOCUMENTS_DIR"); !d.empty())
		return d;
	if(auto h = absolute_env("HOME"); !h.empty())
		return h + "/Documents";
	return native_string();
}

native_string data_base() {
	if(auto d = absolute_env("XDG_DATA_HOME"); !d.empty())
		return d;
	if(auto h = absolute_env("HOME"); !h.empty())
		return h + "/.local/share";
	return native_string();
}

// Creating may fail; that shows when a write to the folder fails.
folder make_user_folder(native_string const& base, char const* sub) {
	// Joining the product folder to an empty base would give a path at the filesystem root; the
	// empty folder returned instead is what the functions below test for.
	if(base.empty())
		return folder{};
	native_string path = base + "/" + product_folder;
	if(sub) {
		path += "/";
		path += sub;
	}
	std::error_code ec;
	std::filesystem::create_directories(path, ec);
	return folder{ path, nullptr };
}

bool write_all(int fd, char const* data, uint32_t size) {
	size_t done = 0;
	while(done < size) {
		// write may take fewer bytes than offered: if 4096 of 10000 go out, done becomes 4096 and
		// the next call offers the remaining 5904.
		auto const n = ::write(fd, data + done, size - done);
		if(n < 0) {
			if(errno == EINTR)
				continue;
			return false;
		}
		if(n == 0) {
			errno = ENOSPC; // nothing taken without an error: the device has no room
			return false;
		}
		done += size_t(n);
	}
	return true;
}

void sync_folder(native_string const& path) {
	int const fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if(fd < 0)
		return;
	::fsync(fd); // durability of the rename only; the new file is complete either way
	::close(fd);
}

// Shared by all threads, so concurrent write_file calls in one process draw different temporary
// names.
std::atomic<uint32_t> temporary_counter{ 0 };

} // namespace

folder settings_folder() {
	return make_user_folder(data_base(), nullptr);
}
folder save_games_folder() {
	return make_user_folder(documents_base(), "saved games");
}
folder templates_folder() {
	return make_user_folder(documents_base(), "templates");
}
folder oos_folder() {
	return make_user_folder(documents_base(), "oos");
}
folder scenarios_folder() {
	return make_user_folder(documents_base(), "scenarios");
}
folder data_dumps_folder() {
	return make_user_folder(documents_base(), "data_dumps");
}

bool is_safe_file_name(native_string_view name) {
	if(name.empty() || name == "." || name == "..")
		return false;
	for(char c : name) {
		if(c == '/' || c == '\\' || uint8_t(c) < 0x20 || uint8_t(c) == 0x7F)
			return false;
	}
	return true;
}

bool file_exists(folder const& f, native_string_view file_name) {
	ENGINE_ASSERT(!f.parent_system, "only native folders are asked");
	if(f.relative_path.empty())
		return false;
	struct stat st;
	// lstat does not follow links, so a dangling symbolic link counts as an entry and
	// first_free_name passes over its name.
	return ::lstat((f.relative_path + "/" + native_string(file_name)).c_str(), &st) == 0;
}

namespace {

// The process id of a name of write_file's temporary form, else 0.
pid_t temporary_owner(std::string_view name) {
	constexpr std::string_view prefix = ".write-";
	constexpr std::string_view suffix = ".tmp";
	if(!name.starts_with(prefix) || !name.ends_with(suffix))
		return 0;
	// For ".write-4312-7.tmp" the middle is "4312-7" and dash is 4, which yields 4312. The length
	// cannot wrap: the suffix holds no '-', so it cannot overlap the end of the prefix.
	auto const middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
	auto const dash = middle.find('-');
	// At most nine digits are accepted, so the largest id, 999999999, fits a 32-bit pid_t.
	if(dash == std::string_view::npos || dash == 0 || dash > 9 || dash + 1 == middle.size())
		return 0;
	auto const all_digits = [](std::string_view t) {
		return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
	};
	if(!all_digits(middle.substr(0, dash)) || !all_digits(middle.substr(dash + 1)))
		return 0;
	pid_t pid = 0;
	for(char const c : middle.substr(0, dash))
		pid = pid * 10 + (c - '0');
	return pid;
}

bool process_is_gone(pid_t pid) {
	// EPERM: a process of another user holds the id, which is still taken.
	return ::kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

uint32_t remove_stale_temporaries(folder const& f) {
	ENGINE_ASSERT(!f.parent_system, "only native folders are cleaned");
	if(f.relative_path.empty())
		return 0;
	uint32_t removed = 0;
	std::error_code ec;
	for(auto it = std::filesystem::directory_iterator(f.relative_path, ec); !ec && it != std::filesystem::directory_iterator();
		it.increment(ec)) {
		auto const name = it->path().filename().string();
		auto const pid = temporary_owner(name);
		// Zero must not reach kill, where it means the caller's own process group instead of one
		// process.
		if(pid <= 0 || !process_is_gone(pid))
			continue;
		if(::unlink(it->path().c_str()) == 0)
			++removed;
	}
	return removed;
}

bool write_file(folder const& f, native_string_view file_name, char const* data, uint32_t size) {
	ENGINE_ASSERT(!f.parent_system, "files are written to native folders only, never into the content roots");
	if(f.relative_path.empty() || !is_safe_file_name(file_name) || (size > 0 && !data)) {
		errno = f.relative_path.empty() ? ENOENT : EINVAL;
		return false;
	}

	native_string const target = f.relative_path + "/" + native_string(file_name);
	native_string temporary;
	int fd = -1;
	// O_EXCL refuses a name that exists, such as one left by a dead process that had the same id.
	// Each retry draws a new counter value; an error other than EEXIST ends the call at once.
	for(int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
		temporary = f.relative_path + "/.write-" + std::to_string(::getpid()) + "-"
			+ std::to_string(temporary_counter.fetch_add(1)) + ".tmp";
		fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
		if(fd < 0 && errno != EEXIST)
			return false;
	}
	if(fd < 0)
		return false;

	// The first failure's error number is the one the caller reads.
	bool ok = write_all(fd, data, size) && ::fsync(fd) == 0;
	int error = ok ? 0 : errno;
	if(::close(fd) != 0 && ok) {
		ok = false;
		error = errno;
	}
	if(ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
		ok = false;
		error = errno;
	}
	if(!ok) {
		::unlink(temporary.c_str());
		// unlink may change errno, so the saved number is put back after it.
		errno = error;
		return false;
	}
	sync_folder(f.relative_path);
	return true;
}

} // namespace fs
