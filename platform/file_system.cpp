// Content file system: ordered content roots with ignored prefixes, listings, mapped read-only files.
#include "platform/file_system.hpp"
#include <memory>
#include <optional>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <set>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ascii.hpp"
#include "platform/code_pages.hpp"

namespace fs {

namespace {

struct dir_entry {
	native_string name;
	bool is_folder = false;
};

// Entries of one operating-system folder, sorted by name (bytes).
struct dir_listing {
	std::vector<dir_entry> entries;
	bool unreadable = false; // the folder exists but could not be listed
};

} // namespace

// Listings of the folders that content lookups touched, by operating-system path. The content
// roots do not change while a game runs, so a scenario build reads each folder once.
struct listing_cache {
	std::shared_mutex lock;
	std::map<native_string, std::shared_ptr<dir_listing const>, std::less<>> folders;
};

namespace {

native_string portable_form(native_string_view path) {
	return to_backslashes(path);
}

native_string os_form(native_string_view path) {
	native_string out(path);
	for(auto& c : out) {
		if(c == '\\')
			c = '/';
	}
	return out;
}

bool is_control(char c) {
	return uint8_t(c) < 0x20 || uint8_t(c) == 0x7F;
}

bool is_plain_ascii(native_string_view name) {
	return std::all_of(name.begin(), name.end(), [](char c) { return uint8_t(c) < 0x80; });
}

template<typename F>
void for_each_component(native_string_view portable_path, F&& f) {
	size_t start = 0;
	while(start <= portable_path.size()) {
		auto const end = std::min(portable_path.find('\\', start), portable_path.size());
		f(portable_path.substr(start, end - start));
		start = end + 1;
	}
}

bool has_parent_component(native_string_view portable_path) {
	bool found = false;
	for_each_component(portable_path, [&](native_string_view c) { found = found || c == ".."; });
	return found;
}

// A root must stay inside the game folder: relative, no "..", no drive, nothing the operating
// system would read differently.
bool is_safe_root(native_string_view portable_root) {
	if(portable_root.empty() || portable_root.front() == '\\')
		return false;
	for(char c : portable_root) {
		if(is_control(c) || c == ':')
			return false;
	}
	return !has_parent_component(portable_root);
}

// A path below a folder, named by data or by the program, must not climb out of it.
bool is_safe_relative(native_string_view portable_path) {
	if(portable_path.find('\0') != native_string_view::npos)
		return false;
	return !has_parent_component(portable_path);
}

bool is_folder_path(native_string const& os_path) {
	struct stat st;
	return ::stat(os_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(native_string const& os_path) {
	struct stat st;
	return ::stat(os_path.c_str(), &st) == 0;
}

// Something other than a folder is there (one look where exists and is_folder_path took two).
bool is_non_folder_path(native_string const& os_path) {
	struct stat st;
	return ::stat(os_path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

dir_listing scan_folder(native_string const& os_path) {
	dir_listing result;
	DIR* d = ::opendir(os_path.c_str());
	if(!d) {
		// A missing folder is simply empty; one that is there but refuses listing loses content.
		result.unreadable = errno != ENOENT && errno != ENOTDIR;
		return result;
	}
	while(dirent* e = ::readdir(d)) {
		native_string_view name(e->d_name);
		if(name == "." || name == "..")
			continue;
		dir_entry entry{ native_string(name), false };
		if(e->d_type == DT_DIR) {
			entry.is_folder = true;
		} else if(e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
			struct stat st;
			if(::stat((os_path + "/" + entry.name).c_str(), &st) != 0)
				continue; // a dangling link is no entry
			entry.is_folder = S_ISDIR(st.st_mode);
		}
		result.entries.push_back(std::move(entry));
	}
	::closedir(d);
	std::sort(result.entries.begin(), result.entries.end(),
		[](dir_entry const& a, dir_entry const& b) { return a.name < b.name; });
	return result;
}

std::shared_ptr<dir_listing const> cached_listing(listing_cache& cache, native_string const& os_path) {
	{
		std::shared_lock guard(cache.lock);
		if(auto it = cache.folders.find(os_path); it != cache.folders.end())
			return it->second;
	}
	auto fresh = std::make_shared<dir_listing const>(scan_folder(os_path));
	std::lock_guard guard(cache.lock);
	// Another thread may have scanned it meanwhile; keep the first so every caller sees one list.
	return cache.folders.emplace(os_path, std::move(fresh)).first->second;
}

// The listed entry a path component names: the one spelt so, else the first in name order that
// matches without regard to ASCII case.
dir_entry const* matching_entry(dir_listing const& listing, native_string_view component) {
	auto const& entries = listing.entries;
	auto const exact = std::lower_bound(entries.begin(), entries.end(), component,
		[](dir_entry const& e, native_string_view n) { return e.name < n; });
	if(exact != entries.end() && exact->name == component)
		return &*exact;
	for(auto const& e : entries) {
		if(text::equals_ascii_ci(e.name, component))
			return &e;
	}
	return nullptr;
}

// The operating-system path of a content path ("./mod/a/Common/x.txt"): as written when it
// exists, else each component matched without regard to ASCII case, the first match in name
// order winning.
std::optional<native_string> resolve(listing_cache& cache, native_string const& os_path) {
	if(exists(os_path))
		return os_path;
	native_string current;
	size_t start = 0;
	if(!os_path.empty() && os_path.front() == '/') {
		current = "/";
		start = 1;
	}
	while(start <= os_path.size()) {
		auto const end = std::min(os_path.find('/', start), os_path.size());
		native_string_view component(os_path.data() + start, end - start);
		start = end + 1;
		if(component.empty())
			continue;
		if(component == ".") {
			if(current.empty())
				current = ".";
			continue;
		}
		auto const listing = cached_listing(cache, current.empty() ? native_string(".") : current);
		auto const* const entry = matching_entry(*listing, component);
		if(!entry)
			return std::nullopt;
		native_string const& match = entry->name;
		if(current.empty())
			current = match;
		else if(current == "/")
			current += match;
		else
			current += "/" + match;
	}
	if(current.empty())
		return std::nullopt;
	return current;
}

bool is_ignored(file_system const& fs, native_string_view portable_candidate) {
	for(auto const& prefix : fs.ignored_paths()) {
		if(portable_candidate.starts_with(prefix))
			return true;
	}
	return false;
}

uint8_t file_sort_key(char c) {
	auto const u = uint8_t(c);
	if(u >= '0' && u <= '9')
		return uint8_t(u - '0' + 123);
	if(u >= 123 && u <= 132)
		return uint8_t(u - 123 + '0');
	return u;
}

// Whether a portable relative path ("\\assets\\shaders\\x") lies in the folder "assets"; `rest` gets
// what follows that component.
bool in_assets(native_string_view portable_path, native_string_view& rest) {
	constexpr native_string_view prefix = "\\assets";
	if(portable_path.size() < prefix.size() || !text::equals_ascii_ci(portable_path.substr(0, prefix.size()), prefix))
		return false;
	rest = portable_path.substr(prefix.size());
	return rest.empty() || rest.front() == '\\';
}

// Operating-system paths of a portable relative path ("" for the content root, else starting with
// `\`) in each root from last to first, those whose path (with `ignore_tail`) an ignored prefix
// covers left out; then, for a path in "assets", in the program's assets folder. Stops when f
// gives false.
template<typename F>
void for_each_place(file_system const& fs, native_string_view portable_path, native_string_view ignore_tail, F&& f) {
	auto const roots = fs.roots();
	for(auto it = roots.rbegin(); it != roots.rend(); ++it) {
		native_string const candidate = *it + native_string(portable_path);
		if(is_ignored(fs, candidate + native_string(ignore_tail)))
			continue;
		if(!f(os_form(candidate)))
			return;
	}
	native_string_view rest;
	if(!fs.assets_folder().empty() && in_assets(portable_path, rest))
		f(fs.assets_folder() + os_form(rest));
}

} // namespace

file_system::file_system() : cache(std::make_unique<listing_cache>()) { }
file_system::~file_system() = default;
file_system::file_system(file_system const& other)
	: ordered_roots(other.ordered_roots), ignored_prefixes(other.ignored_prefixes), program_assets(other.program_assets),
	cache(std::make_unique<listing_cache>()) { }
file_system::file_system(file_system&& other) noexcept = default;
file_system& file_system::operator=(file_system const& other) {
	if(this != &other) {
		ordered_roots = other.ordered_roots;
		ignored_prefixes = other.ignored_prefixes;
		program_assets = other.program_assets;
		cache = std::make_unique<listing_cache>();
	}
	return *this;
}
file_system& file_system::operator=(file_system&& other) noexcept = default;

listing_cache& file_system::listings() const {
	// A moved-from file system gets a fresh cache when used again.
	if(!cache)
		cache = std::make_unique<listing_cache>();
	return *cache;
}

bool file_system::add_root(native_string_view root) {
	auto portable = portable_form(root);
	// `;` and `?` separate the roots text; such a root would not come back as itself.
	if(!is_safe_root(portable) || portable.find_first_of(";?") != native_string::npos)
		return false;
	ordered_roots.push_back(std::move(portable));
	return true;
}

bool file_system::set_assets_folder(native_string_view absolute_path) {
	if(absolute_path.empty()) {
		program_assets.clear();
		return true;
	}
	if(absolute_path.front() != '/' || std::any_of(absolute_path.begin(), absolute_path.end(), is_control))
		return false;
	program_assets = native_string(absolute_path);
	while(program_assets.size() > 1 && program_assets.back() == '/')
		program_assets.pop_back();
	return true;
}

void file_system::take_assets_folder_from(file_system const& other) {
	program_assets = other.program_assets;
}

void file_system::add_ignored_path(native_string_view prefix) {
	ignored_prefixes.push_back(portable_form(prefix));
}

void file_system::forget_listings() {
	auto& cache = listings();
	std::lock_guard guard(cache.lock);
	cache.folders.clear();
}

bool file_system::names_folder(native_string_view root) const {
	auto const dir = resolve(listings(), os_form(portable_form(root)));
	return dir && is_folder_path(*dir);
}

std::vector<native_string> file_system::unreadable_folders() const {
	auto& cache = listings();
	std::lock_guard guard(cache.lock);
	std::vector<native_string> found;
	for(auto const& [path, listing] : cache.folders)
		if(listing->unreadable)
			found.push_back(path);
	return found;
}

std::vector<native_string> file_system::roots() const {
	return ordered_roots;
}

std::vector<native_string> const& file_system::ignored_paths() const {
	return ignored_prefixes;
}

file::~file() {
	release();
}

file::file(file&& other) noexcept
	: absolute_path(std::move(other.absolute_path)), mapped_bytes(other.mapped_bytes), file_size(other.file_size),
	  heap_bytes(other.heap_bytes) {
	other.mapped_bytes = nullptr;
	other.file_size = 0;
	other.heap_bytes = false;
}

file& file::operator=(file&& other) noexcept {
	if(this != &other) {
		release();
		absolute_path = std::move(other.absolute_path);
		mapped_bytes = other.mapped_bytes;
		file_size = other.file_size;
		heap_bytes = other.heap_bytes;
		other.mapped_bytes = nullptr;
		other.file_size = 0;
		other.heap_bytes = false;
	}
	return *this;
}

void file::release() {
	if(heap_bytes)
		delete[] mapped_bytes;
	else if(mapped_bytes)
		::munmap(const_cast<char*>(mapped_bytes), size_t(file_size));
	mapped_bytes = nullptr;
	file_size = 0;
	heap_bytes = false;
}

namespace {

// Below this size a file is read into the heap: unmapping a view costs a TLB flush on every core
// that runs one of our threads, which outweighs the copy for the thousands of small data files.
constexpr int64_t largest_read_file = int64_t(1) << 20;

// The whole of a regular file of `size` bytes, or nothing on a read error. A file that shrank
// since its size was taken gives the bytes it still has.
char* read_whole(int fd, int64_t size, int64_t& got) {
	auto* bytes = new char[size_t(size)];
	got = 0;
	while(got < size) {
		ssize_t const n = ::read(fd, bytes + got, size_t(size - got));
		if(n < 0 && errno == EINTR)
			continue;
		if(n < 0) {
			delete[] bytes;
			return nullptr;
		}
		if(n == 0)
			break;
		got += n;
	}
	if(got == 0) {
		delete[] bytes;
		return nullptr;
	}
	return bytes;
}

} // namespace

std::optional<file> file::open_path(native_string const& os_path, bool require_view) {
	if(os_path.empty())
		return std::nullopt;
	// Non-blocking so that a named pipe in the data cannot stall the open.
	int const fd = ::open(os_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
	if(fd < 0)
		return std::nullopt;
	struct stat st;
	if(::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
		::close(fd);
		return std::nullopt;
	}
	char const* view = nullptr;
	int64_t view_size = int64_t(st.st_size);
	bool const small = st.st_size > 0 && st.st_size < largest_read_file;
	if(small) {
		view = read_whole(fd, int64_t(st.st_size), view_size);
	} else if(st.st_size > 0) {
		void* p = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
		if(p != MAP_FAILED) {
			::madvise(p, size_t(st.st_size), MADV_SEQUENTIAL);
			view = static_cast<char const*>(p);
		}
	}
	// The mapping keeps the file; the descriptor is not needed past this point.
	::close(fd);
	if(!view && require_view)
		return std::nullopt;
	file result;
	result.absolute_path = os_path;
	result.mapped_bytes = view;
	result.file_size = view ? view_size : 0;
	result.heap_bytes = view && small;
	return result;
}

std::optional<file> found_file::open() const {
	return file::open_path(absolute_path, true);
}

bool found_file::read_start(size_t count, std::vector<uint8_t>& out, int64_t& file_size) const {
	out.clear();
	file_size = 0;
	int const fd = ::open(absolute_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
	if(fd < 0)
		return false;
	struct stat st;
	if(::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
		::close(fd);
		return false;
	}
	file_size = int64_t(st.st_size);
	out.resize(std::min<size_t>(count, size_t(st.st_size)));
	size_t got = 0;
	while(got < out.size()) {
		ssize_t const n = ::read(fd, out.data() + got, out.size() - got);
		if(n < 0 && errno == EINTR)
			continue;
		if(n <= 0)
			break;
		got += size_t(n);
	}
	::close(fd);
	out.resize(got);
	return true;
}

namespace {

struct folder_identity {
	dev_t device;
	ino_t inode;
	bool operator==(folder_identity const&) const = default;
};

// Appends "path<TAB>size<TAB>seconds.nanoseconds" per file below the folder, children in byte
// order. `on_path` holds the folders from the root down, so that a link back up is not followed.
void stamp_folder(native_string const& os_path, native_string const& shown, std::vector<folder_identity>& on_path,
	native_string& out) {
	auto const listing = scan_folder(os_path);
	if(listing.unreadable)
		out += shown + "\tunreadable\n";
	for(auto const& e : listing.entries) {
		if(e.name.front() == '.')
			continue;
		auto const path = os_path + "/" + e.name;
		struct stat st;
		if(::stat(path.c_str(), &st) != 0)
			continue;
		auto const child = shown + "/" + e.name;
		if(S_ISDIR(st.st_mode)) {
			folder_identity const id{ st.st_dev, st.st_ino };
			if(std::find(on_path.begin(), on_path.end(), id) != on_path.end())
				continue;
			on_path.push_back(id);
			stamp_folder(path, child, on_path, out);
			on_path.pop_back();
			continue;
		}
		out += child;
		out += '\t' + std::to_string(st.st_size) + '\t' + std::to_string(st.st_mtim.tv_sec) + '.' +
			std::to_string(st.st_mtim.tv_nsec) + '\n';
	}
}

} // namespace

native_string content_stamp(file_system const& files) {
	native_string out;
	char cwd[4096];
	if(::getcwd(cwd, sizeof(cwd)))
		out += cwd;
	out += '\n';
	out += files.roots_to_text();
	out += '\n';
	for(auto const& root : files.roots()) {
		out += "root " + root + '\n';
		auto const dir = resolve(files.listings(), os_form(root));
		struct stat st;
		if(!dir || ::stat(dir->c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
			continue;
		std::vector<folder_identity> on_path{ { st.st_dev, st.st_ino } };
		stamp_folder(*dir, ".", on_path, out);
	}
	// The program's own assets are read into a built scenario too (its windows, pictures and
	// texts): a program whose assets changed builds it anew.
	struct stat st;
	if(!files.assets_folder().empty() && ::stat(files.assets_folder().c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
		out += "assets " + files.assets_folder() + '\n';
		std::vector<folder_identity> on_path{ { st.st_dev, st.st_ino } };
		stamp_folder(files.assets_folder(), "assets", on_path, out);
	}
	return out;
}

folder root_folder(file_system const& fs) {
	return folder{ native_string(), &fs };
}

folder subfolder(folder const& f, native_string_view name) {
	if(!f.parent_system)
		return folder{ f.relative_path + "/" + os_form(name), nullptr };
	return folder{ f.relative_path + "\\" + portable_form(name), f.parent_system };
}

std::vector<found_file> list_files(folder const& f, native_string_view extension) {
	std::vector<found_file> result;
	auto matches = [&](dir_entry const& e) {
		return !e.is_folder && is_plain_ascii(e.name) && (extension.empty() || text::ends_with_ascii_ci(e.name, extension));
	};
	if(!f.parent_system) {
		if(f.relative_path.empty())
			return result;
		for(auto const& e : scan_folder(f.relative_path).entries) {
			if(matches(e))
				result.emplace_back(e.name, f.relative_path + "/" + e.name);
		}
	} else {
		if(!is_safe_relative(f.relative_path))
			return result;
		auto& cache = f.parent_system->listings();
		std::set<native_string, std::less<>> seen;
		for_each_place(*f.parent_system, f.relative_path, "\\*" + native_string(extension), [&](native_string const& os_dir) {
			auto const dir = resolve(cache, os_dir);
			if(!dir)
				return true;
			auto const listing = cached_listing(cache, *dir);
			for(auto const& e : listing->entries) {
				if(matches(e) && seen.insert(e.name).second)
					result.emplace_back(e.name, *dir + "/" + e.name);
			}
			return true;
		});
	}
	std::sort(result.begin(), result.end(), [](found_file const& a, found_file const& b) {
		return file_name_less(a.name(), b.name());
	});
	return result;
}

std::vector<native_string> unlisted_file_names(folder const& f, native_string_view extension) {
	std::vector<native_string> result;
	if(f.parent_system || f.relative_path.empty())
		return result;
	for(auto const& e : scan_folder(f.relative_path).entries) {
		if(!e.is_folder && !is_plain_ascii(e.name) && (extension.empty() || text::ends_with_ascii_ci(e.name, extension)))
			result.push_back(e.name);
	}
	std::sort(result.begin(), result.end());
	return result;
}

std::vector<folder> list_folders(folder const& f) {
	std::vector<folder> result;
	auto matches = [](dir_entry const& e) {
		return e.is_folder && is_plain_ascii(e.name) && !e.name.starts_with('.');
	};
	if(!f.parent_system) {
		if(f.relative_path.empty())
			return result;
		for(auto const& e : scan_folder(f.relative_path).entries) {
			if(matches(e))
				result.push_back(folder{ f.relative_path + "/" + e.name, nullptr });
		}
	} else {
		if(!is_safe_relative(f.relative_path))
			return result;
		auto& cache = f.parent_system->listings();
		std::set<native_string, std::less<>> seen;
		for_each_place(*f.parent_system, f.relative_path, "\\*", [&](native_string const& os_dir) {
			auto const dir = resolve(cache, os_dir);
			if(!dir)
				return true;
			auto const listing = cached_listing(cache, *dir);
			for(auto const& e : listing->entries) {
				if(!matches(e))
					continue;
				auto sub = f.relative_path + "\\" + e.name;
				if(seen.insert(sub).second)
					result.push_back(folder{ std::move(sub), f.parent_system });
			}
			return true;
		});
	}
	std::sort(result.begin(), result.end(), [](folder const& a, folder const& b) {
		return folder_name_less(a.relative_path, b.relative_path);
	});
	return result;
}

namespace {

// Calls f with each operating-system path that may hold the named file, in lookup order,
// until f gives false.
template<typename F>
void for_each_candidate(folder const& f, native_string_view file_name, F&& f_path) {
	auto const name = portable_form(file_name);
	if(!f.parent_system) {
		// The folder's own path comes from the program; only the name may come from data.
		if(f.relative_path.empty() || !is_safe_relative(name))
			return;
		f_path(f.relative_path + "/" + os_form(name));
		return;
	}
	if(!is_safe_relative(f.relative_path + "\\" + name))
		return;
	auto& cache = f.parent_system->listings();
	for_each_place(*f.parent_system, f.relative_path + "\\" + name, "", [&](native_string const& os_path) {
		auto const path = resolve(cache, os_path);
		if(!path)
			return true;
		return f_path(*path);
	});
}

} // namespace

std::optional<file> open_file(folder const& f, native_string_view file_name) {
	std::optional<file> result;
	for_each_candidate(f, file_name, [&](native_string const& path) {
		result = file::open_path(path, false);
		return !result.has_value();
	});
	return result;
}

std::optional<found_file> find_file(folder const& f, native_string_view file_name) {
	std::optional<found_file> result;
	for_each_candidate(f, file_name, [&](native_string const& path) {
		if(!is_non_folder_path(path))
			return true;
		auto const name = portable_form(file_name);
		auto const last = name.rfind('\\');
		result = found_file(last == native_string::npos ? name : name.substr(last + 1), path);
		return false;
	});
	return result;
}

std::vector<uint8_t> find_files(folder const& f, std::span<native_string const> file_names) {
	std::vector<uint8_t> found(file_names.size(), 0);
	// A name the folders' listings answer as find_file would: one component, not "." or "..", and
	// not a name the program's assets folder could stand for.
	auto listed = [&](native_string_view name) {
		return f.parent_system && !name.empty() && name != "." && name != ".." &&
			name.find_first_of(native_string_view("/\\\0", 3)) == native_string_view::npos && !text::equals_ascii_ci(name, "assets");
	};
	std::vector<size_t> left;
	for(size_t i = 0; i < file_names.size(); ++i) {
		if(listed(file_names[i]))
			left.push_back(i);
		else
			found[i] = find_file(f, file_names[i]).has_value() ? 1 : 0;
	}
	if(left.empty() || !is_safe_relative(f.relative_path))
		return found;
	auto const& system = *f.parent_system;
	auto& cache = system.listings();
	// Each place of the folder is resolved and listed once; a name is found where its entry is no
	// folder. `place` is the folder's portable path in a root (empty for the program's assets).
	auto look_in = [&](native_string const& os_folder, native_string const& place) {
		auto const dir = resolve(cache, os_folder);
		if(!dir)
			return;
		auto const listing = cached_listing(cache, *dir);
		for(size_t const i : left) {
			if(found[i] || (!place.empty() && is_ignored(system, place + "\\" + file_names[i])))
				continue;
			auto const* const entry = matching_entry(*listing, file_names[i]);
			found[i] = entry && !entry->is_folder ? 1 : 0;
		}
	};
	auto const roots = system.roots();
	for(auto it = roots.rbegin(); it != roots.rend(); ++it) {
		native_string const place = *it + f.relative_path;
		look_in(os_form(place), place);
	}
	native_string_view rest;
	if(!system.assets_folder().empty() && in_assets(f.relative_path, rest))
		look_in(system.assets_folder() + os_form(rest), native_string());
	return found;
}

native_string find_program_assets_folder(native_string_view last_folder) {
	auto absolute_folder = [](native_string const& path) -> native_string {
		if(path.empty())
			return {};
		std::error_code ec;
		auto const full = std::filesystem::absolute(std::filesystem::path(path), ec);
		if(ec || !std::filesystem::is_directory(full, ec))
			return {};
		return full.lexically_normal().string();
	};
	if(char const* env = std::getenv("BRAMO_ASSETS_DIR"); env && *env) {
		if(auto found = absolute_folder(env); !found.empty())
			return found;
	}
	std::error_code ec;
	auto const exe = std::filesystem::read_symlink("/proc/self/exe", ec);
	if(!ec) {
		if(auto found = absolute_folder((exe.parent_path() / "assets").string()); !found.empty())
			return found;
		if(auto found = absolute_folder((exe.parent_path().parent_path() / "share" / "bramo").string()); !found.empty())
			return found;
	}
	return absolute_folder(native_string(last_folder));
}

bool file_name_less(native_string_view a, native_string_view b) {
	auto const n = std::min(a.size(), b.size());
	for(size_t i = 0; i < n; ++i) {
		auto const ka = file_sort_key(a[i]);
		auto const kb = file_sort_key(b[i]);
		if(ka != kb)
			return ka < kb;
	}
	return a.size() < b.size();
}

bool folder_name_less(native_string_view a, native_string_view b) {
	auto const n = std::min(a.size(), b.size());
	for(size_t i = 0; i < n; ++i) {
		auto const ka = uint8_t(text::ascii_lower(a[i]));
		auto const kb = uint8_t(text::ascii_lower(b[i]));
		if(ka != kb)
			return ka < kb;
	}
	return a.size() < b.size();
}

} // namespace fs
