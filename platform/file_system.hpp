// Content file system: ordered content roots with ignored prefixes, listings, read-only files.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/native_string.hpp"

namespace fs {

struct listing_cache;

// Roots and ignored prefixes are kept in their portable form, with `\` as the separator
// (".", ".\mod\a", ".\history\pops\"); paths given with `/` are turned into that form.
// At the operating system `/` is used, and a path that does not exist as written is
// resolved without regard to (ASCII) letter case, one component at a time. Content folders are
// read once and their listings kept for the life of the file system, as content does not change
// while the program runs; roots_from_text starts afresh.
class file_system {
public:
	file_system();
	~file_system();
	file_system(file_system const& other);
	file_system(file_system&& other) noexcept;
	file_system& operator=(file_system const& other);
	file_system& operator=(file_system&& other) noexcept;

	// Appends a root. Only the game folder "." and folders below it are taken: an absolute
	// path, a ".." component, an empty name, a control character, `;` or `?` refuses the root (false).
	[[nodiscard]] bool add_root(native_string_view root);
	// Appends an ignored prefix: a root whose path to a place starts with it is skipped there.
	void add_ignored_path(native_string_view prefix);

	std::vector<native_string> roots() const;
	std::vector<native_string> const& ignored_paths() const;

	// Roots text: ";root;root?prefix;prefix;" (platform/roots_text.cpp).
	native_string roots_to_text() const;
	// Replaces both lists with those of the text. A text naming an unsafe root leaves both
	// lists empty and gives false.
	[[nodiscard]] bool roots_from_text(native_string_view text);

	// The same text as UTF-16LE bytes (two per code unit), as scenario files and peers carry it.
	std::string roots_to_utf16le() const;
	[[nodiscard]] bool roots_from_utf16le(std::string_view bytes);

	// The program's own assets folder: an absolute operating-system path set at start-up, apart
	// from the roots (never in the roots text, so never saved or sent). Lookups, listings and
	// folder lists of paths starting with "assets" search it below every root, so a game or mod
	// folder's own assets/ wins. A path that is not absolute, or has a control character, is
	// refused (false) and the folder stays as it was; an empty path unsets it.
	[[nodiscard]] bool set_assets_folder(native_string_view absolute_path);
	native_string const& assets_folder() const { return program_assets; }
	// Takes the other file system's assets folder (a file system read from a file has none).
	void take_assets_folder_from(file_system const& other);

	// The directory-listing cache of case-insensitive lookups and listings; shared by threads.
	listing_cache& listings() const;

	// Whether the path (a root, relative to the working folder) names a folder, found as content
	// files are: as written, else each component matched without regard to case.
	[[nodiscard]] bool names_folder(native_string_view root) const;

	// Operating-system paths of the content folders that lookups met but could not list (no
	// permission, for one), in byte order; they were read as empty.
	[[nodiscard]] std::vector<native_string> unreadable_folders() const;

private:
	// New roots: folders are read afresh.
	void forget_listings();

	std::vector<native_string> ordered_roots;
	std::vector<native_string> ignored_prefixes;
	native_string program_assets;
	mutable std::unique_ptr<listing_cache> cache;
};

// The program's assets folder: $BRAMO_ASSETS_DIR when it names a folder, else the folder "assets"
// beside the executable (the build tree's), else "../share/bramo" from the executable's folder (an
// installed program's), else `last_folder` (benchmarks and tests name their build's copy; the
// program names none); empty when none is a folder. The result is absolute.
[[nodiscard]] native_string find_program_assets_folder(native_string_view last_folder);

// What a build from these roots reads, named without reading it: the working folder, the roots
// text, then below each root every file (names not starting with ".", links followed, a folder
// already on the path skipped) with its size and modification time, in byte order of the paths.
// Two stamps differ when a root, a file's place, size or time differ.
[[nodiscard]] native_string content_stamp(file_system const& files);

// A folder of a content file system (relative path "" or "\a\b", every root at once), or a
// native folder of the operating system (full path, no file system).
struct folder {
	native_string relative_path;
	file_system const* parent_system = nullptr;
};

struct file_contents {
	char const* data = nullptr;
	int64_t file_size = 0;
};

// An open, read-only file: small files are read into memory, large ones mapped. An empty file has
// no view and size 0.
class file {
public:
	file() = default;
	~file();
	file(file const&) = delete;
	file& operator=(file const&) = delete;
	file(file&& other) noexcept;
	file& operator=(file&& other) noexcept;

	native_string path() const { return absolute_path; }
	file_contents contents() const { return file_contents{ mapped_bytes, file_size }; }

	// Opens the file at an operating-system path and reads or maps it. With require_view, a file
	// without bytes (an empty one) gives nothing.
	[[nodiscard]] static std::optional<file> open_path(native_string const& os_path, bool require_view);

private:
	void release();

	native_string absolute_path;
	char const* mapped_bytes = nullptr;
	int64_t file_size = 0;
	bool heap_bytes = false; // small files are read into the heap rather than mapped
};

class found_file {
public:
	found_file() = default;
	found_file(native_string file_name, native_string full_path)
		: file_name(std::move(file_name)), absolute_path(std::move(full_path)) { }

	native_string const& name() const { return file_name; }
	native_string const& path() const { return absolute_path; }
	// Opens the found file; nothing when it cannot be opened or has no view (an empty file).
	[[nodiscard]] std::optional<file> open() const;
	// Reads at most `count` bytes from the start of the file into `out` (resized to what was read) and
	// gives the file's size, without reading or mapping the rest; false when it cannot be read.
	[[nodiscard]] bool read_start(size_t count, std::vector<uint8_t>& out, int64_t& file_size) const;

private:
	native_string file_name;
	native_string absolute_path;
};

folder root_folder(file_system const& fs);
folder subfolder(folder const& f, native_string_view name);

// Files of the folder with the extension (with its dot, matched without regard to case; empty
// for every file), plain-ASCII names only, a later root hiding the same name in earlier ones,
// in file name order.
std::vector<found_file> list_files(folder const& f, native_string_view extension);
// The names of a native folder's files with the extension that list_files leaves out for not being
// plain ASCII, in byte order (so that a caller can say why a file is missing).
std::vector<native_string> unlisted_file_names(folder const& f, native_string_view extension);
// Sub-folders (plain-ASCII names not starting with "."), in folder order.
std::vector<folder> list_folders(folder const& f);

// The file from the last root that has it. A name (it may hold folders, with `\` or `/`) that
// would leave the content roots, by ".." or an absolute path, finds nothing.
[[nodiscard]] std::optional<file> open_file(folder const& f, native_string_view file_name);
[[nodiscard]] std::optional<found_file> find_file(folder const& f, native_string_view file_name);
// For each name, 1 where find_file finds it, else 0: answered from one listing of each place of the
// folder rather than a look for each name.
[[nodiscard]] std::vector<uint8_t> find_files(folder const& f, std::span<native_string const> file_names);

// File name order: digits after letters and `_`, no case folding ("a.txt" < "10.txt" < "9.txt").
bool file_name_less(native_string_view a, native_string_view b);
// Folder order: ASCII letters compared as lower case.
bool folder_name_less(native_string_view a, native_string_view b);

} // namespace fs
